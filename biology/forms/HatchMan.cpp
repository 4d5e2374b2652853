#include "biology/forms/HatchMan.h"

#include "biology/forms/population_boxes.h"
#include "biology/Popsubs.h"
#include "biology/population_policy_edit.h"
#include "platform/inputs/typed_value.h"
#include "platform/qt/qt_binding.h"
#include "platform/qt/qt_controls.h"
#include "platform/ui/ui_color.h"
#include "platform/ui/ui_host.h"
#include "platform/ui/ui_picture.h"

#include <QFontMetrics>

#include <algorithm>
#include <cmath>

namespace {

using kqt::tw;

constexpr double BoxHeight = 285, FormWidth = 5100;

// The columns right of the species names, with their word in the heading and their designed
// left edge and width (twips): the equilibrium juveniles, then the three boxes.
struct Column {
    const char* word;
    double left, width;
};
constexpr Column Columns[4] = {{"Base Juvs.", 1560, 1100},
                               {"Hatch.add/yr", 2760, 900},
                               {"st. year", 3720, 540},
                               {"end yr.", 4320, 540}};

double rowTop(int s) {
    return std::nearbyint((BoxHeight + 30) * s);
}

} // namespace

HatchMan::HatchMan(QWidget* parent) : kqt::Form(parent) {
    SetCaption("Set Hatchery Stocking Policy");
    Label1 = new kqt::Label(this);
    Label1->SetCaption(
        "Stock                          Base Juvs.     Hatch.add/yr     st. year  end yr. .");
    Label1->setGeometry(tw(0, 0, FormWidth, BoxHeight));
    basejuv.assign(2, nullptr);
    fert.assign(2, nullptr);
    fertyr1.assign(2, nullptr);
    fertyr2.assign(2, nullptr);
    makeRow(1);
    resize(tw(0, 0, FormWidth, 3 * BoxHeight).size());
}

// The heading is one line whose words were spaced for the designed type; in today's fonts
// they stand further right than the designed columns. Each column starts under its word, or
// where it was designed if that is further right, and is as wide as its word at least.
QRect HatchMan::columnAt(int c, int s) const {
    const Column& col = Columns[c];
    const QRect designed = tw(col.left, rowTop(s), col.width, BoxHeight);
    const QString text = Label1->text();
    const int at = text.indexOf(QString::fromLatin1(col.word));
    if (at < 0)
        return designed;
    const QFontMetrics fm = Label1->fontMetrics();
    const int word =
        Label1->x() + Label1->contentsRect().left() + fm.horizontalAdvance(text.left(at));
    return QRect(std::max(designed.left(), word), designed.top(),
                 std::max(designed.width(), fm.horizontalAdvance(QString::fromLatin1(col.word))),
                 designed.height());
}

void HatchMan::placeRow(int s) {
    basejuv[s]->setGeometry(columnAt(0, s));
    fert[s]->setGeometry(columnAt(1, s));
    fertyr1[s]->setGeometry(columnAt(2, s));
    fertyr2[s]->setGeometry(columnAt(3, s));
}

void HatchMan::makeRow(int s) {
    if (fert[s])
        return;
    auto* juv = new kqt::Label(this);
    juv->SetBackColor(ui::RGB(255, 255, 192));
    basejuv[s] = juv;
    const auto box = [&] {
        auto* b = new kqt::TextBox(this);
        b->show();
        return b;
    };
    fert[s] = box();
    fertyr1[s] = box();
    fertyr2[s] = box();
    placeRow(s);
    fert[s]->Change = [this, s] { fert_Change(s); };
    fert[s]->LostFocus = [this, s] { fert_LostFocus(s); };
    fertyr1[s]->Change = [this, s] { fertyr1_Change(s); };
    fertyr2[s]->Change = [this, s] { fertyr2_Change(s); };
    fertyr1[s]->LostFocus = [this, s] {
        yearLeft(fertyr1[s], "st. year", s, float(Popsubs::HatchYr1(s)));
    };
    fertyr2[s]->LostFocus = [this, s] { yearLeft(fertyr2[s], "end yr.", s, Popsubs::HatchYr2(s)); };
    juv->show();
}

void HatchMan::Form_Load() {
    std::string refused;
    const std::vector<float> juveniles = Popsubs::HatcheryBaseJuveniles(refused);
    if (!refused.empty())
        ui::MsgBox(refused, ui::vbOKOnly);
    const int n = Popsubs::NSpecies;
    // As tall as the designed (species + 2) box heights, or as the rows need.
    // The heading is wider than the boxes in today's fonts: the window takes its width.
    const QSize box =
        tw(0, 0, FormWidth, std::max((n + 2) * BoxHeight, rowTop(n) + BoxHeight + 60)).size();
    const int width =
        std::max({box.width(), Label1->sizeHint().width() + 8, columnAt(3, 1).right() + 1 + 8});
    Label1->resize(width, Label1->height());
    setFixedSize(width, box.height());
    const int rows = std::max(n, 1) + 1;
    basejuv.resize(rows, nullptr);
    fert.resize(rows, nullptr);
    fertyr1.resize(rows, nullptr);
    fertyr2.resize(rows, nullptr);
    for (int s = 2; s <= n; ++s)
        makeRow(s);
    // The window's type is set by now: row 1, made before, goes under the heading too.
    for (int s = 1; s < rows; ++s)
        placeRow(s);
    for (QWidget* w : {static_cast<QWidget*>(basejuv[1]), static_cast<QWidget*>(fert[1]),
                       static_cast<QWidget*>(fertyr1[1]), static_cast<QWidget*>(fertyr2[1])})
        w->setVisible(n >= 1);

    ui::Picture& form = Canvas();
    form.Cls();
    for (int s = 1; s <= n; ++s) {
        form.CurrentX = 0;
        form.CurrentY = rowTop(s);
        form.Print(Popsubs::SpeciesName(s));
        basejuv[s]->SetCaption(basic::Format(juveniles[s], "#.###"));
        fert[s]->SetText(basic::GenS(Popsubs::HatchAdd(s)));
        fertyr1[s]->SetText(basic::GenS(float(Popsubs::HatchYr1(s))));
        fertyr2[s]->SetText(basic::GenS(Popsubs::HatchYr2(s)));
    }
    form.Refresh();
}

// A stocking the population file's reader would refuse is not stored: the box shows red, and
// leaving it tells the range and shows the stored value again.
void HatchMan::fert_Change(int index) {
    const bool held =
        Popsubs::TypedSpeciesValue(&Popsubs::HatchAdd, index, fert[index]->Text(), "").taken();
    PopBoxes::Tint(fert[index], held ? ui::RGB(255, 255, 255) : ui::RGB(255, 0, 0));
    if (held)
        Popsubs::StoreSingle(Popsubs::HatchAdd(index), fert[index]->Text());
}

void HatchMan::fert_LostFocus(int index) {
    const std::string why = Popsubs::TypedSpeciesValue(&Popsubs::HatchAdd, index,
                                                       fert[index]->Text(), "Hatchery additions/yr")
                                .refusal;
    if (why.empty())
        return;
    ui::MsgBox("Species " + std::to_string(index) + " (" + Popsubs::SpeciesName(index) +
                   "): " + why + ".\nIt stays " + basic::GenS(Popsubs::HatchAdd(index)) + ".",
               ui::vbOKOnly);
    fert[index]->SetText(basic::GenS(Popsubs::HatchAdd(index)));
}

// A year box left holding no number (or none of 16 bits) is told and shows its year again.
void HatchMan::yearLeft(kqt::TextBox* box, const std::string& caption, int index, float kept) {
    float v = 0;
    if (Popsubs::SingleFromText(box->Text(), v) && std::fabs(v) <= 32767)
        return;
    const inputs::Typed t =
        inputs::typedWithin(box->Text(), caption, inputs::within(-32768, 32767));
    ui::MsgBox("Species " + std::to_string(index) + " (" + Popsubs::SpeciesName(index) +
                   "): " + inputs::keptMessage(t.refusal, basic::GenS(kept)),
               ui::vbOKOnly);
    box->SetText(basic::GenS(kept));
}

void HatchMan::fertyr1_Change(int index) {
    basic::Integer v = 0;
    if (Popsubs::IntegerFromText(fertyr1[index]->Text(), v))
        Popsubs::HatchYr1(index) = v;
}

void HatchMan::fertyr2_Change(int index) {
    Popsubs::StoreSingle(Popsubs::HatchYr2(index), fertyr2[index]->Text());
}
