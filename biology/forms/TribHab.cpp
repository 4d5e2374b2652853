/*
 * Edits the tributary and backwater habitat tables of one reach at a time, in place. Form_Load
 * fills the reach list and shows the first reach; choosing another sets ShownReach, and Redraw
 * copies that reach's table entries into the boxes and pictures. Typed numbers go through
 * storeTyped, which has them checked against the habitat file's rules before storing them. Mouse
 * strokes go through sketch, which writes the curve and repaints one bar. ShownReach decides which
 * entries are read and written, and filling_ keeps Redraw's own box filling from being taken for
 * typing.
 */
#include "biology/forms/TribHab.h"

#include "biology/morph_habitat.h"
#include "physical/forms/Main_reach_list.h"
#include "physical/morph.h"
#include "platform/inputs/typed_value.h"
#include "platform/qt/qt_binding.h"
#include "platform/qt/qt_controls.h"
#include "platform/qt/qt_picture.h"
#include "platform/ui/ui_color.h"
#include "platform/ui/ui_host.h"
#include "state/Main_state.h"

#include <algorithm>
#include <cctype>
#include <cfloat>
#include <cmath>

namespace {

using kqt::tw;

// The highest flow class, not the number of bars: classes run 0 to 20, so loops over them use <=
// and each picture is 21 units wide.
constexpr int Classes = 20;
constexpr double BoxLeft = 120, BoxWidth = 1500, BoxHeight = 300;
constexpr double PicLeft = 2300, PicWidth = 5400, PicHeight = 1300, AxisHeight = 250;
constexpr double FirstRowTop = 1200, RowGap = 300;

const char* const AxisCaption[4] = {"", "Qtributary/100", "Qmainstem/10000", "Qmainstem/10000"};
const char* const SizeCaption[4] = {"", "Usable width, ft", "Pond Area, ft2",
                                    "Av. Area per warm backwater, ft2"};

// The habitat file numbers a reach as the model does ("of reach 2"); the window names it by
// its list's line ("1 / Ruvo Ferry"), and so does a refusal, once, ahead of the box's words.
std::string refusalOfShownReach(std::string why, int fileReach, const std::string& shown) {
    // The space searched for after the number keeps reach 2 from matching inside " of reach 21".
    // Only the phrase before that space is cut out, so the words on either side stay parted by one
    // space.
    const std::string ofReach = " of reach " + std::to_string(fileReach);
    const std::size_t at = why.find(ofReach + " ");
    if (at != std::string::npos)
        why.erase(at, ofReach.size());
    // Wording without the phrase is kept whole and still gets the reach in front.
    return "Reach " + shown + ": " + why;
}

} // namespace

TribHab::TribHab(QWidget* parent) : kqt::Form(parent) {
    SetCaption("Tributary/backwater Habitat Size in relation to flows");

    auto* reachCaption = new kqt::Label(this);
    reachCaption->setGeometry(tw(120, 120, 3600, 285));
    reachCaption->SetCaption("Index Reach for Habitat area curves");
    cbSelReach = new kqt::ComboBox(this);
    cbSelReach->setGeometry(tw(120, 420, 3600, 315));
    cbSelReach->Click = [this] { cbSelReach_Click(); };

    auto* lenCaption = new kqt::Label(this);
    lenCaption->setGeometry(tw(4100, 120, 3600, 285));
    lenCaption->SetCaption("Accessible length from mainstem (ft):");
    Lena = new kqt::TextBox(this);
    Lena->setGeometry(tw(4100, 420, 1500, 315));
    Lena->Change = [this] { Lena_Change(); };

    // Each row lies below the one above by that row's picture and axis caption and a gap.
    double top = FirstRowTop, lastRowTop = top;
    // Rows are numbered from 1 to match the first index of TribHabMax and TribHabCurve; element 0
    // of each control array stays null. The handlers capture k by value, because the loop variable
    // is gone by the time they run.
    for (int k = 1; k <= 3; ++k) {
        lastRowTop = top;
        Wmax[k] = new kqt::TextBox(this);
        Wmax[k]->setGeometry(tw(BoxLeft, top, BoxWidth, BoxHeight));
        Wmax[k]->Change = [this, k] { Wmax_Change(k); };
        hab3[k] = new kqt::Label(this);
        hab3[k]->setGeometry(tw(BoxLeft, top + RowGap + 60, 1900, 520));
        hab3[k]->setWordWrap(true);
        hab3[k]->SetCaption(SizeCaption[k]);

        Hab[k] = new kqt::PictureBox(this);
        Hab[k]->setGeometry(tw(PicLeft, top, PicWidth, PicHeight));
        Hab[k]->setToolTip("Use mouse to sketch relationship to flow");
        ui::Picture& pic = Hab[k]->picture();
        pic.MouseDown = [this, k](int b, int s, double x, double y) {
            Hab_MouseDown(k, b, s, x, y);
        };
        pic.MouseMove = [this, k](int b, int s, double x, double y) {
            Hab_MouseMove(k, b, s, x, y);
        };

        Hab1[k] = new kqt::Label(this);
        Hab1[k]->setGeometry(tw(PicLeft - 330, top, 300, 250));
        Hab1[k]->SetCaption("1.0");
        hab2[k] = new kqt::Label(this);
        hab2[k]->setGeometry(tw(PicLeft, top + PicHeight, PicWidth, AxisHeight));
        hab2[k]->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
        hab2[k]->SetCaption(AxisCaption[k]);
        // One row takes 1300 + 250 + 300 = 1850 twips, so the rows start at 1200, 3050 and 4900.
        // lastRowTop ends at 4900, where the backwater count is placed, while top ends at 6750 and
        // gives the window its height.
        top += PicHeight + AxisHeight + RowGap;
    }
    lbBackNum = new kqt::Label(this);
    lbBackNum->setGeometry(tw(PicLeft + PicWidth + 200, lastRowTop, 2300, 285));
    resize(tw(0, 0, PicLeft + PicWidth + 200 + 2300 + 200, top + 100).size());
    // A fixed frame, sized to the rows above.
    setStyle(Style{false, false, true, false, false});
}

// The scale must be set before Redraw, since drawBar and sketch count in its units: one unit
// across for each flow class, and 1 at the top down to 0 at the bottom. ShownReach is set after
// the list is filled, so the window starts on the first reach.
void TribHab::Form_Load() {
    for (int k = 1; k <= 3; ++k)
        Hab[k]->picture().Scale(0, 1, Classes + 1, 0);
    Main::FillReachCombo(*this);
    ShownReach = Main::FirstReach;
    Redraw();
}

void TribHab::Redraw() {
    const int r = ShownReach;
    // Setting a box's text can run its Change handler, which would parse the formatted text and
    // store it over the table's value. The flag holds the handlers off, and the destructor of Done
    // clears it however the function is left.
    filling_ = true;
    struct Done {
        bool& f;
        ~Done() { f = false; }
    } done{filling_};
    Lena->SetText(basic::Str(morph::TribAccessLength(r)));
    for (int k = 1; k <= 3; ++k) {
        Wmax[k]->SetText(basic::Str(morph::TribHabMax(k, r)));
        Hab[k]->picture().Cls();
        for (int j = 0; j <= Classes; ++j)
            drawBar(k, j, morph::TribHabCurve(k, r, j));
    }
    // The backwater count is looked up only for a reach within FirstReach to LastReach; outside
    // that range the caption shows 0.
    const int backwaters =
        r >= Main::FirstReach && r <= Main::LastReach ? morph::NBackwaters(r) : 0;
    lbBackNum->SetCaption(basic::Str(backwaters) + " backwaters (1990)");
}

// The whole column is wiped first; otherwise lowering a bar from 0.8 to 0.3 would leave the green
// between them standing.
void TribHab::drawBar(int k, int j, float extent) {
    ui::Picture& pic = Hab[k]->picture();
    pic.BoxFilled(j, 0, j + 1, 1, pic.BackColor);
    pic.BoxFilled(j, 0, j + 1, extent, ui::QBColor(2));
    pic.Refresh();
}

void TribHab::sketch(int k, double x, double y) {
    // Points outside the picture count for the nearest end class: x = 7.6 gives class 7, x = -2
    // gives 0, and x = 21 or more gives 20. The extent is held to 0..1 in the same way, so a drag
    // past the top stores 1.
    const int j = x < 0 ? 0 : std::min(Classes, static_cast<int>(std::floor(x)));
    const float extent = static_cast<float>(std::clamp(y, 0.0, 1.0));
    morph::TribHabCurve(k, ShownReach, j) = extent;
    drawBar(k, j, extent);
}

// Only the lowest bit of `button` is tested, so another button held at the same time does not stop
// the sketch.
void TribHab::Hab_MouseDown(int k, int button, int, double x, double y) {
    if (button & 1)
        sketch(k, x, y);
}

void TribHab::Hab_MouseMove(int k, int button, int, double x, double y) {
    if (button & 1)
        sketch(k, x, y);
}

// List lines count from 0 and reaches from FirstReach, so the first line is FirstReach itself.
// This relies on the list holding the reaches in order without gaps.
void TribHab::cbSelReach_Click() {
    ShownReach = static_cast<basic::Integer>(cbSelReach->ListIndex() + Main::FirstReach);
    Redraw();
}

// A typed length or size is stored when the habitat file's reader would take it; another is
// told in the reader's words, naming the box, and the box shows again what the table holds.
void TribHab::Lena_Change() {
    if (!filling_)
        storeTyped(*Lena, "Accessible length from mainstem (ft)", morph::TribAccessLength,
                   morph::TribAccessLength(ShownReach), {ShownReach, 1, 1});
}

// The place handed on is reach first and habitat kind second, the reverse of the table's own index
// order, TribHabMax(k, reach).
void TribHab::Wmax_Change(int k) {
    if (!filling_)
        storeTyped(*Wmax[k], SizeCaption[k], morph::TribHabMax, morph::TribHabMax(k, ShownReach),
                   {ShownReach, k, 1});
}

void TribHab::storeTyped(kqt::TextBox& box, const std::string& caption,
                         const basic::Array<float>& table, float& into, const inputs::At& at) {
    inputs::Typed t = inputs::typedValue(morph::TribHabitatFile(), &table, at, box.Text(), caption);
    // The reader's refusal speaks of the file's reach number, so it is reworded before takeTyped
    // gets it. `into` serves twice below: its present value is the text to fall back on, and it
    // changes only once the typed value is accepted.
    if (!t.taken())
        t.refusal = refusalOfShownReach(t.refusal, ShownReach, Main::ListedReach(ShownReach));
    if (inputs::takeTyped(t, basic::Str(into), [&](const std::string& k) { box.SetText(k); }))
        into = static_cast<float>(t.value);
}

// This and the next two methods pass the shared reach list's calls straight to the combo box;
// FillReachCombo is given this window as a ReachListView.
void TribHab::Clear() {
    cbSelReach->Clear();
}
void TribHab::AddItem(const std::string& line) {
    cbSelReach->AddItem(line);
}
void TribHab::SetListIndex(int index) {
    cbSelReach->SetListIndex(index);
}
