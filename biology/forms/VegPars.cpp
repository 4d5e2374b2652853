/*
 * Edits the riparian vegetation tables directly and shows their effect in a succession test. The
 * constructor makes the parts that do not depend on the number of types; Form_Load then builds a
 * row for each type, a square of competition boxes and the substrate table, and runs the test
 * once. Box handlers have the text checked by the production parameter file's rules before storing
 * it, and those for growth, Dkill and competition then rerun the test. Loaded holds the test off
 * while the boxes are filled, and runGuard_, held from load to unload, is passed to each test.
 */
#include "biology/forms/VegPars.h"

#include "biology/Production.h"
#include "biology/VegPars_logic.h"
#include "platform/basic/basic.h"
#include "platform/inputs/typed_value.h"
#include "platform/qt/qt_binding.h"
#include "platform/qt/qt_controls.h"
#include "platform/qt/qt_form_parts.h"
#include "platform/qt/qt_picture.h"
#include "platform/ui/ui_host.h"
#include "state/preview_guard.h"

#include <cmath>

#include <QPalette>

#include <algorithm>
#include <cctype>

namespace {

using namespace Production;

using kqt::tw;

kqt::Label* shownLabel(QWidget* parent, const std::string& text, QRect where,
                       Qt::Alignment align = Qt::AlignLeft | Qt::AlignVCenter) {
    auto* l = kqt::label(parent, text, where, align);
    // Qt leaves a child hidden when it is added to a parent already on screen, so it has to be
    // shown explicitly.
    l->show(); // rows are made at load
    return l;
}

// Changes only the text colour: the palette is copied from the widget, altered in one role and set
// back.
void foreColor(QWidget* w, ui::Color c) {
    QPalette pal = w->palette();
    pal.setColor(QPalette::WindowText, kqt::toQColor(c));
    w->setPalette(pal);
}

// The table's columns (twips): left and width of each.
constexpr double NameLeft = 120, NameWidth = 1560;
// These arrays, Headings and the `columns` list in makeRow share one order, 0 growth to 5 Dkill.
// The column numbers the Change handlers pass on index Headings too, so a column moved in one
// place must be moved in all of them.
constexpr double BoxLefts[6] = {1740, 2580, 3420, 4620, 5280, 5940};
constexpr double BoxWidths[6] = {780, 780, 1140, 600, 600, 780};
constexpr double MortLeft = 6840, MortWidth = 2700, MortHeight = 660;
constexpr double CompLeft = 9720, CompStep = 1020, CompWidth = 960;
constexpr double HeadTop = 120, HeadHeight = 600, FirstRowTop = 840, BoxHeight = 315;
// One mortality picture's height and a gap: each row sits this far below the one above.
constexpr double RowStep = MortHeight + 60;
constexpr double FrameHeight = 3300, SubstrateWidth = 6000, TestMinWidth = 6000;

const char* const Headings[6] = {"Growth", "Bug prd", "Detr. prd", "Min", "Max", "Dkill"};
const char* const DetritusTip = "g C (AFDM) produced/m2/day from 1 g of vegetation (wet)";

// A name shorter than `count` comes back whole, and an empty one stays empty.
std::string first(const std::string& s, size_t count) {
    return s.substr(0, count);
}

} // namespace

VegPars::VegPars(QWidget* parent) : kqt::Form(parent) {
    SetCaption("Riparian vegetation parameters");
    setStyle(Style{false, false, true, false, false});

    // The heading takes element 0 of `n`, so a type's name label lands at the type's own number,
    // and the number of rows is n.size() - 1.
    n.push_back(shownLabel(this, "Vegetation type", tw(NameLeft, HeadTop, NameWidth, HeadHeight),
                           Qt::AlignLeft | Qt::AlignBottom));
    for (int i = 0; i < 6; ++i)
        heading[i] =
            shownLabel(this, Headings[i], tw(BoxLefts[i], HeadTop, BoxWidths[i], HeadHeight),
                       Qt::AlignHCenter | Qt::AlignBottom);
    heading[2]->setToolTip(DetritusTip);
    mortCaption_ =
        shownLabel(this, "mort vs cum Dkill x depth", tw(MortLeft, HeadTop, MortWidth, HeadHeight),
                   Qt::AlignHCenter | Qt::AlignBottom);
    compCaption_ = shownLabel(this, "Competition effects of these other types",
                              tw(CompLeft, HeadTop, 4200, 285), Qt::AlignLeft | Qt::AlignVCenter);
    compCaption_->setWordWrap(false);

    substrateFrame = new kqt::Frame(this);
    substrateFrame->SetCaption("Substrate Type");
    pcY = new kqt::PictureBox(substrateFrame);
    pcY->setGeometry(tw(120, 300, 1680, 2400));
    pcClimax = new kqt::PictureBox(substrateFrame);
    pcClimax->setGeometry(tw(1860, 300, 3960, 2400));
    pcX = new kqt::PictureBox(substrateFrame);
    pcX->setGeometry(tw(1860, 2760, 3960, 375));
    lbPresent = shownLabel(substrateFrame, "Present", tw(120, 2760, 840, 375), Qt::AlignCenter);
    lbAbsent = shownLabel(substrateFrame, "Absent", tw(1000, 2760, 800, 375), Qt::AlignCenter);
    lbPresent->Click = [this] { lbPresent_Click(); };
    lbAbsent->Click = [this] { lbAbsent_Click(); };
    pcClimax->picture().MouseDown = [this](int button, int, double x, double y) {
        pcClimax_MouseDown(button, x, y);
    };

    testFrame = new kqt::Frame(this);
    testFrame->SetCaption("Veg pattern test");
    VegShow = new kqt::PictureBox(testFrame);
    // These are made without places because their positions depend on the window's width; layOut
    // places them by index, so their order here matters.
    testCaptions_ = {
        shownLabel(testFrame, "% cover by veg. type", QRect()), shownLabel(testFrame, "0", QRect()),
        shownLabel(testFrame, "50", QRect(), Qt::AlignHCenter | Qt::AlignVCenter),
        shownLabel(testFrame, "100", QRect(), Qt::AlignRight | Qt::AlignVCenter),
        shownLabel(testFrame, "Years after complete vegetation removal", QRect(), Qt::AlignCenter)};
    showBrush();
    // Before any load only the heading is in `n`, and layOut sizes the window for one row.
    layOut();
}

// Defined here rather than in the header, where PreviewGuard is only declared: unique_ptr needs
// the complete type to destroy it.
VegPars::~VegPars() = default;

// The frames below the table, the form around both: as wide as the competition columns
// of the types loaded need.
void VegPars::layOut() {
    // With six types the table ends at 840 + 6 * 720 = 5160 and the competition columns at 9720 +
    // 6120 + 120 = 15960, which becomes the width; the test frame, starting at 6240, gets the
    // remaining 9600. Up to four types need at most 4080 for their columns, so the minimum of 4200
    // applies, leaving room for the caption above them.
    const int types = std::max<int>(1, int(n.size()) - 1);
    const double tableBottom = FirstRowTop + types * RowStep;
    const double compRight = CompLeft + std::max(4200.0, types * CompStep) + 120;
    const double testLeft = 120 + SubstrateWidth + 120;
    const double width = std::max(compRight, testLeft + TestMinWidth + 120);
    const double testWidth = width - 120 - testLeft;
    const double top = tableBottom + 120;
    substrateFrame->setGeometry(tw(120, top, SubstrateWidth, FrameHeight));
    testFrame->setGeometry(tw(testLeft, top, testWidth, FrameHeight));
    const double inner = testWidth - 240;
    testCaptions_[0]->setGeometry(tw(120, 300, inner, 285));
    VegShow->setGeometry(tw(120, 600, inner, 2040));
    testCaptions_[1]->setGeometry(tw(120, 2670, 600, 255));
    // The 600 wide label starts 300 left of the picture's middle, so its centred "50" stands under
    // the midpoint. The "100" label ends level with the picture's right edge.
    testCaptions_[2]->setGeometry(tw(120 + inner / 2 - 300, 2670, 600, 255));
    testCaptions_[3]->setGeometry(tw(120 + inner - 600, 2670, 600, 255));
    testCaptions_[4]->setGeometry(tw(120, 2940, inner, 285));
    setFixedSize(tw(0, 0, width, top + FrameHeight + 120).size());
}

// Destroys the rows of an earlier load and leaves each list with just its element 0: the heading
// in `n`, null or {0, 0} in the others. makeRow and the competition loop append, so without these
// placeholders the boxes would sit one place below their type numbers. Deleting a null element 0
// does nothing.
void VegPars::clearRows() {
    for (size_t i = 1; i < n.size(); ++i)
        delete n[i];
    n.resize(1);
    for (auto* boxes : {&m, &Bug, &Det, &Wmin, &Wmax, &d, &c}) {
        for (auto* b : *boxes)
            delete b;
        boxes->assign(1, nullptr);
    }
    for (auto* p : f)
        delete p;
    f.assign(1, nullptr);
    cTypes.assign(1, {0, 0});
    for (auto* l : n2)
        delete l;
    n2.assign(1, nullptr);
}

// Must be called for t = 1, 2, 3 and so on, straight after clearRows, because each control is
// appended and then addressed as element t. Row 3, for example, starts at 840 + 2 * 720 = 2280.
// The handlers capture the type number and look the control up when they run.
void VegPars::makeRow(int t) {
    const double top = FirstRowTop + (t - 1) * RowStep;
    auto* name = shownLabel(this, VegTypeName(t), tw(NameLeft, top, NameWidth, BoxHeight));
    foreColor(name, ui::QBColor(t));
    n.push_back(name);
    std::vector<kqt::TextBox*>* columns[6] = {&m, &Bug, &Det, &Wmin, &Wmax, &d};
    for (int i = 0; i < 6; ++i) {
        auto* b = new kqt::TextBox(this);
        b->setGeometry(tw(BoxLefts[i], top, BoxWidths[i], BoxHeight));
        b->show();
        columns[i]->push_back(b);
    }
    Det[t]->setToolTip(DetritusTip);
    m[t]->Change = [this, t] { m_Change(t); };
    Bug[t]->Change = [this, t] { Bug_Change(t); };
    Det[t]->Change = [this, t] { Det_Change(t); };
    Wmin[t]->Change = [this, t] { Wmin_Change(t); };
    Wmax[t]->Change = [this, t] { Wmax_Change(t); };
    d[t]->Change = [this, t] { d_Change(t); };

    auto* pic = new kqt::PictureBox(this);
    pic->setGeometry(tw(MortLeft, top, MortWidth, MortHeight));
    pic->setToolTip("mort vs cum Dkill x depth");
    pic->show();
    f.push_back(pic);
    pic->picture().MouseDown = [this, t](int button, int, double x, double y) {
        f_MouseDown(t, button, x, y);
    };
    pic->picture().MouseMove = [this, t](int button, int, double x, double y) {
        f_MouseMove(t, button, x, y);
    };

    // The handlers are already attached, so filling a box can run its Change and send the value
    // through the same check as typing. The box must be in its list by then, since the handler
    // finds it by t.
    m[t]->SetText(basic::GenS(VegGrowth(t)));
    Bug[t]->SetText(basic::GenS(VegBugProd(t)));
    Det[t]->SetText(basic::GenS(VegDetrProd(t)));
    Wmin[t]->SetText(basic::GenS(float(VegWmin(t))));
    Wmax[t]->SetText(basic::GenS(float(VegWmax(t))));
    d[t]->SetText(basic::GenS(VegDkill(t)));
    VegEdit::DrawMortality(pic->picture(), t);

    // The label heads competition column t and ends level with the other headings, at 120 + 600 =
    // 720. The name is cut to eight characters because the column is only 960 twips wide.
    n2.push_back(
        shownLabel(this, first(VegTypeName(t), 8),
                   tw(CompLeft + (t - 1) * CompStep, HeadTop + HeadHeight - 285, CompWidth, 285),
                   Qt::AlignHCenter | Qt::AlignVCenter));
}

void VegPars::Form_Load() {
    // Opened during a run, the test grows the run's own vegetation: what it changes is put
    // back after each test.
    runGuard_ = std::make_unique<Main::PreviewGuard>();
    // Lets the message about the absent test slice appear once more for this load.
    toldNoTestSlice_ = false;
    // Must be false before any box is filled, as the growth, Dkill and competition handlers would
    // otherwise each start a test on a half-built window.
    Loaded = false;
    clearRows();
    const int types = NVegTypes;
    for (int t = 1; t <= types; ++t)
        makeRow(t);
    for (int j = 1; j <= types; ++j)
        for (int k = 1; k <= types; ++k) {
            // Element 0 is a placeholder, so the first box gets index 1 and box (j, k) gets (j -
            // 1) * types + k; with six types, row 2 and column 3 is box 9. The tab order below
            // relies on the same formula.
            const int index = int(c.size());
            auto* b = new kqt::TextBox(this);
            b->setGeometry(tw(CompLeft + (k - 1) * CompStep, FirstRowTop + (j - 1) * RowStep,
                              CompWidth, BoxHeight));
            b->show();
            c.push_back(b);
            // The pair and the box must both be stored before SetText, because c_Change looks both
            // up by index.
            cTypes.emplace_back(j, k);
            b->Change = [this, index] { c_Change(index); };
            b->SetText(basic::GenS(VegCompetition(j, k)));
        }
    // Tab walks each type's row from growth to its competition boxes, then the next row.
    QWidget* previous = nullptr;
    for (int t = 1; t <= types; ++t) {
        std::vector<QWidget*> row = {m[t], Bug[t], Det[t], Wmin[t], Wmax[t], d[t]};
        for (int k = 1; k <= types; ++k)
            row.push_back(c[(t - 1) * types + k]);
        for (QWidget* w : row) {
            if (previous)
                setTabOrder(previous, w);
            previous = w;
        }
    }
    // Repeated now that the number of rows is known; the constructor's call could only allow for
    // one.
    layOut();
    Brush = true;
    showBrush();
    VegEdit::DrawClimaxTable(pcY->picture(), pcX->picture(), pcClimax->picture());
    // Filling the boxes stored each value back; the test runs once for all of them.
    Loaded = true;
    RunTest();
}

// Gives up the preview guard with the window, so it is not held while the editor is closed.
void VegPars::Form_Unload(int&) {
    runGuard_.reset();
}

void VegPars::RunTest() {
    if (!Loaded)
        return;
    // The test stands first in the condition so that it runs on every call; the flag only stops
    // the message from coming back at each keystroke when the slice is not there.
    if (!VegEdit::SuccessionTest(VegShow->picture(), runGuard_.get()) && !toldNoTestSlice_) {
        toldNoTestSlice_ = true;
        ui::MsgBox("The vegetation test grows slice 1 of reach 2, which the reach tables of "
                   "this river do not hold; no test is drawn.");
    }
}

namespace {

// A typed value is stored in `value`, the element of `table` at `at`, unless the production
// parameter file's reader would refuse it: the reader's words tell why, naming the box, and
// the box shows again what it holds. True when stored.
bool typedWithin(kqt::TextBox& box, const std::string& caption, basic::Array<float>& table,
                 float& value, const inputs::At& at) {
    const inputs::Typed t =
        inputs::typedValue(ProductionParameterFile(), &table, at, box.Text(), caption);
    if (!inputs::takeTyped(t, basic::GenS(value), [&](const std::string& k) { box.SetText(k); }))
        return false;
    // `value` refers to the table's element, so this assignment is the store itself. Until here it
    // still holds the old number, which takeTyped was given as the text to put back.
    value = static_cast<float>(t.value);
    return true;
}

// Names the box in a refusal by its heading and type: column 3 gives "Min of " and the type's
// name.
std::string boxCaption(int column, int t) {
    return std::string(Headings[column]) + " of " + VegTypeName(t);
}

// For the tables with a single value per type; competition, which has two indices, calls
// typedWithin directly.
bool typedInto(kqt::TextBox& box, int column, basic::Array<float>& table, int t) {
    return typedWithin(box, boxCaption(column, t), table, table(t), {t, 0, 1});
}

// A whole water level of the type's table: a 16-bit number, the box showing its value again
// when the text is none or beyond it.
void typedWhole(kqt::TextBox& box, int column, basic::Array<basic::Integer>& table, int t) {
    const inputs::Typed typed = inputs::typedValue(ProductionParameterFile(), &table, {t, 0, 1},
                                                   box.Text(), boxCaption(column, t));
    // The accepted number is rounded rather than cut off, so 2.9 would become 3. By default
    // nearbyint sends ties to the even neighbour: 2.5 gives 2 and 3.5 gives 4.
    if (inputs::takeTyped(typed, basic::GenS(float(table(t))),
                          [&](const std::string& k) { box.SetText(k); }))
        table(t) = static_cast<basic::Integer>(std::nearbyint(typed.value));
}

} // namespace

// The test runs again only when the number was stored; after a refusal the tables are unchanged
// and the drawing still fits them.
void VegPars::m_Change(int t) {
    if (typedInto(*m[t], 0, VegGrowth, t))
        RunTest();
}
// Insect and detritus supply and the two water levels are stored without running the test again.
void VegPars::Bug_Change(int t) {
    typedInto(*Bug[t], 1, VegBugProd, t);
}
void VegPars::Det_Change(int t) {
    typedInto(*Det[t], 2, VegDetrProd, t);
}
void VegPars::Wmin_Change(int t) {
    typedWhole(*Wmin[t], 3, VegWmin, t);
}
void VegPars::Wmax_Change(int t) {
    typedWhole(*Wmax[t], 4, VegWmax, t);
}
void VegPars::d_Change(int t) {
    if (typedInto(*d[t], 5, VegDkill, t))
        RunTest();
}
// The box's index is turned back into its row type j and column type k. In the place handed to the
// reader, the row type comes first and the column type third, with 0 between.
void VegPars::c_Change(int index) {
    const auto [j, k] = cTypes[index];
    if (typedWithin(*c[index], "Competition of " + VegTypeName(j) + " with " + VegTypeName(k),
                    VegCompetition, VegCompetition(j, k), {j, 0, k}))
        RunTest();
}

// A press and a move with the left button held are handled alike, so a click without a drag counts
// too.
void VegPars::f_MouseDown(int t, int button, double x, double y) {
    if (button & ui::vbLeftButton)
        VegEdit::SketchMortality(f[t]->picture(), t, x, y);
}
void VegPars::f_MouseMove(int t, int button, double x, double y) {
    if (button & ui::vbLeftButton)
        VegEdit::SketchMortality(f[t]->picture(), t, x, y);
}

// Choosing a brush changes no cell; it only sets what the next click in the table paints.
void VegPars::lbPresent_Click() {
    Brush = true;
    showBrush();
}
void VegPars::lbAbsent_Click() {
    Brush = false;
    showBrush();
}

// The brush in use has a black border and bold text.
void VegPars::showBrush() {
    // The label not in use keeps a border of the same width in its own background colour, so
    // switching brushes does not shift the text.
    const auto look = [](kqt::Label* l, const char* back, bool active) {
        l->setStyleSheet(QString("QLabel { background-color: %1; color: white; border: 3px "
                                 "solid %2; font-weight: %3; }")
                             .arg(back, active ? "black" : back, active ? "bold" : "normal"));
    };
    look(lbPresent, "rgb(0, 128, 0)", Brush);
    look(lbAbsent, "rgb(128, 0, 0)", !Brush);
}

// Only presses are connected for this table, so each cell needs its own click and a drag paints
// nothing further.
void VegPars::pcClimax_MouseDown(int button, double x, double y) {
    if (button & ui::vbLeftButton)
        VegEdit::PaintClimaxCell(pcClimax->picture(), x, y, Brush);
}
