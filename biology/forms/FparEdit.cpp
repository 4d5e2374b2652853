#include "biology/forms/FparEdit.h"

#include "biology/forms/population_boxes.h"

#include "biology/FparEdit_logic.h"
#include "biology/Popsubs.h"
#include "biology/population_policy_edit.h"
#include "platform/qt/qt_binding.h"
#include "platform/qt/qt_controls.h"
#include "platform/qt/qt_form_parts.h"
#include "platform/ui/ui_color.h"
#include "platform/ui/ui_host.h"

#include <algorithm>
#include <utility>

namespace {

constexpr double BoxHeight = 285, FormWidth = 11900;
// Room a group title keeps free at either end, in pixels.
constexpr int GroupPad = 4;

using Whole = Popsubs::WholeParameter;

} // namespace

// One column of the table: its boxes, place, title and tool tip, and how its parameter is
// shown and stored (numbers, whole numbers within limits, the name, "Comp K").
struct FparEdit::Column {
    std::vector<kqt::TextBox*> FparEdit::*boxes;
    double left;
    const char* title;
    const char* tip;
    basic::Array<float>* number; // a single-precision parameter, or
    basic::Array<basic::Integer>* whole;
    Whole limits;
    int group; // -1 none, else the title group whose colour the header takes
};

const std::array<FparEdit::Column, 17>& FparEdit::columns() {
    using namespace Popsubs;
    static const std::array<Column, 17> c{{
        {&FparEdit::fname, 0, "Species", "", nullptr, nullptr, Whole::AgeMat, -1},
        {&FparEdit::biomass, 1440, "Wpo", "Prop remaining in natal reach each year", &Wpo, nullptr,
         Whole::AgeMat, -1},
        {&FparEdit::alpha, 1920, "wt mat.", "body wt at maturity (kg)", &Alpha, nullptr,
         Whole::AgeMat, 1},
        {&FparEdit::alphamax, 2640, "Max wt mat.",
         "Maximum body wt at maturity, low density situations w/o competition", &AlphaMax, nullptr,
         Whole::AgeMat, 1},
        {&FparEdit::rho, 3480, "Rho",
         "Ford-Walford plot slope (growth parameter, slope of wa+1 vs wa)", &Rho, nullptr,
         Whole::AgeMat, 1},
        {&FparEdit::sbase, 4320, "Survival", "Adult annual survival rate, proportion", &Sbase,
         nullptr, Whole::AgeMat, 2},
        {&FparEdit::sbasejuv, 5040, "Juv. surv.",
         "age 1 to maturity annual survival rate, proportion", &SbaseJuv, nullptr, Whole::AgeMat,
         2},
        {&FparEdit::wk, 5880, "age mat.", "age at maturity (yrs)", nullptr, &AgeMat, Whole::AgeMat,
         3},
        {&FparEdit::fec, 6600, "eggs/kg", "eggs/kg body weight of mature animals", &Fec, nullptr,
         Whole::AgeMat, 3},
        {&FparEdit::sfry, 7200, "S fry", "egg to fry survival rate, proportion", &Sfry, nullptr,
         Whole::AgeMat, 3},
        {&FparEdit::Sejuv, 7800, "S juv",
         "survival rate from fry to age 1 (note can set by setting next field, compK, after "
         "running model once",
         &SeJuv, nullptr, Whole::AgeMat, 3},
        {&FparEdit::RcJuv, 8280, "Comp K", "ratio of max to natural recruits/egg", &CompK, nullptr,
         Whole::AgeMat, 3},
        {&FparEdit::ppred, 9120, "Ppred", "propn of egg/fry mortality due to incidental predation",
         &Ppred, nullptr, Whole::AgeMat, 4},
        {&FparEdit::RchFry, 9720, "Reac", "reach where incidental predation is concentrated",
         nullptr, &Popsubs::RchFry, Whole::RchFry, 4},
        {&FparEdit::Pwk1, 10200, "wk1", "first month of year when egg/fry predation is important",
         nullptr, &Popsubs::Pwk1, Whole::Pwk1, 4},
        {&FparEdit::Pwk2, 10680, "wk2", "last month of year when egg/fry predation important",
         nullptr, &Popsubs::Pwk2, Whole::Pwk2, 4},
        {&FparEdit::htype, 11160, "vol power",
         "predation dilution parameter 0 if no flow effect, .5 if area effect, 1 if flow volume "
         "dilution",
         &Htype, nullptr, Whole::AgeMat, 4},
    }};
    return c;
}

namespace {
// The group titles: caption, first and last column, back colour (-1 the window's own).
struct Group {
    const char* caption;
    int first, last;
    ui::Color color;
};
const Group Groups[5] = {
    {"disperse", 1, 1, -1},
    {"body growth parameters", 2, 4, ui::RGB(255, 255, 192)},
    {"Age 1+ survivals", 5, 6, ui::RGB(255, 0, 255)},
    {"Reproduction, early survival", 7, 11, ui::RGB(255, 255, 0)},
    {"egg/juv predation risk", 12, 16, ui::RGB(255, 0, 0)},
};
double widthOf(int column) {
    const auto left = [](int c) {
        static const double lefts[18] = {0,    1440, 1920,  2640,  3480,  4320,
                                         5040, 5880, 6600,  7200,  7800,  8280,
                                         9120, 9720, 10200, 10680, 11160, FormWidth};
        return lefts[c];
    };
    return left(column + 1) - left(column);
}
using PopBoxes::Tint;
} // namespace

// A group title's left and right end over its columns, in designed twips: "disperse" is wider
// than its one column and reaches over the end of the names.
std::pair<double, double> FparEdit::groupSpan(int g) {
    return {columns()[Groups[g].first].left - (g == 0 ? 240 : 0),
            columns()[Groups[g].last].left + widthOf(Groups[g].last)};
}

FparEdit::FparEdit(QWidget* parent) : kqt::Form(parent) {
    SetCaption("Animal Population Parameters");
    // The table scrolls across in a window narrower than its columns (a small screen).
    sheet = new kqt::ScrollingPage(*this, at(0, 0, FormWidth, 5 * BoxHeight).size());
    for (int g = 0; g < 5; ++g) {
        auto* l = new kqt::Label(sheet->page());
        l->SetCaption(Groups[g].caption);
        l->setAlignment(Qt::AlignCenter);
        if (Groups[g].color != -1)
            l->SetBackColor(Groups[g].color);
        groups[g] = l;
    }
    for (int c = 0; c < 17; ++c)
        makeBox(c, 0);
    fitScale_ = fitScale();
    scale_ = fitScale_;
    resize(at(0, 0, FormWidth, 5 * BoxHeight).size());
    placeBoxes();
}

// The designed columns are too narrow for their titles in today's fonts: every column is
// widened by one factor, keeping their order and proportions, until each title shows whole.
double FparEdit::fitScale() const {
    double scale = 1;
    for (int c = 0; c < 17; ++c) {
        const kqt::TextBox* title = (this->*columns()[c].boxes)[0];
        // One pixel more, for the rounding of the places to whole pixels.
        scale = std::max(scale, kqt::toTwips(title->WidthToShow(title->Text()) + 1) / widthOf(c));
    }
    for (int g = 0; g < 5; ++g) {
        const auto [left, right] = groupSpan(g);
        const int text = groups[g]->fontMetrics().horizontalAdvance(groups[g]->text());
        scale = std::max(scale, kqt::toTwips(text + 2 * GroupPad) / (right - left));
    }
    return scale;
}

// Edges taken to whole pixels, so that neighbouring columns meet without covering each other.
QRect FparEdit::at(double left, double top, double width, double height) const {
    return QRect(QPoint(kqt::toPx(left * scale_), kqt::toPx(top)),
                 QPoint(kqt::toPx((left + width) * scale_) - 1, kqt::toPx(top + height) - 1));
}

// A column's width in pixels at a scale: its designed share, or what its title and values
// need to show whole ("S juv" holds survivals such as .01326735), whichever is more.
int FparEdit::columnWidth(int c, double scale) const {
    return std::max(kqt::toPx(widthOf(c) * scale), need_[c]);
}

int FparEdit::tableWidth(double scale) const {
    int sum = 0;
    for (int c = 0; c < 17; ++c)
        sum += columnWidth(c, scale);
    return sum;
}

// The narrowest table that shows every title and value whole; a window wider than that
// spreads the columns over its width. A window too narrow for it is widened.
void FparEdit::placeBoxes() {
    for (int c = 0; c < 17; ++c) {
        need_[c] = 0;
        for (const kqt::TextBox* box : this->*columns()[c].boxes)
            if (box)
                need_[c] = std::max(need_[c], box->WidthToShow(box->Text()) + 1);
    }
    const int table = tableWidth(fitScale_);
    const int target = std::max(sheet->page()->width(), table);
    // The largest scale whose table still fits the target width.
    double lo = fitScale_, hi = std::max(fitScale_, kqt::toTwips(target) / FormWidth);
    for (int i = 0; i < 40; ++i) {
        const double mid = (lo + hi) / 2;
        (tableWidth(mid) <= target ? lo : hi) = mid;
    }
    scale_ = lo;
    edges_[0] = 0;
    for (int c = 0; c < 17; ++c)
        edges_[c + 1] = edges_[c] + columnWidth(c, scale_);
    edges_[17] = std::max(edges_[17], target);
    for (int g = 0; g < 5; ++g) {
        // "disperse" reaches over the end of the names.
        const int left = edges_[Groups[g].first] - (g == 0 ? kqt::toPx(240 * scale_) : 0);
        const QRect row = at(0, 0, 0, BoxHeight);
        groups[g]->setGeometry(left, row.top(), edges_[Groups[g].last + 1] - left, row.height());
    }
    for (int c = 0; c < 17; ++c) {
        const auto& boxes = this->*columns()[c].boxes;
        for (int row = 0; row < int(boxes.size()); ++row)
            if (boxes[row]) {
                const QRect line = at(0, BoxHeight * (row + 1), 0, BoxHeight);
                boxes[row]->setGeometry(edges_[c], line.top(), edges_[c + 1] - edges_[c],
                                        line.height());
            }
    }
    sheet->setDesigned(QSize(table, sheet->designed().height()));
}

void FparEdit::Form_Resize() {
    placeBoxes();
}

void FparEdit::makeBox(int c, int row) {
    const Column& col = columns()[c];
    auto& boxes = this->*col.boxes;
    if (int(boxes.size()) <= row)
        boxes.resize(row + 1, nullptr);
    if (boxes[row])
        return;
    auto* box = new kqt::TextBox(sheet->page());
    box->setGeometry(at(col.left, BoxHeight * (row + 1), widthOf(c), BoxHeight));
    boxes[row] = box;
    if (row == 0) {
        // Titles: read-only, their tip the parameter's meaning, coloured by their group.
        box->SetText(col.title);
        box->setReadOnly(true);
        if (*col.tip)
            box->setToolTip(col.tip);
        if (col.group >= 1)
            Tint(box, Groups[col.group].color);
    }
    const std::array<void (FparEdit::*)(int), 17> handlers = {
        &FparEdit::fname_Change,    &FparEdit::biomass_Change, &FparEdit::alpha_Change,
        &FparEdit::alphamax_Change, &FparEdit::rho_Change,     &FparEdit::sbase_Change,
        &FparEdit::sbasejuv_Change, &FparEdit::wk_Change,      &FparEdit::fec_Change,
        &FparEdit::sfry_Change,     &FparEdit::Sejuv_Change,   &FparEdit::RcJuv_Change,
        &FparEdit::ppred_Change,    &FparEdit::RchFry_Change,  &FparEdit::Pwk1_Change,
        &FparEdit::Pwk2_Change,     &FparEdit::htype_Change};
    const auto handler = handlers[c];
    box->Change = [this, handler, row] { (this->*handler)(row); };
    if (col.whole)
        box->LostFocus = [this, c, row] { wholeLeft(c, row); };
    else if (col.number && row != 0)
        box->LostFocus = [this, c, row] { numberLeft(c, row); };
    if (c == 0)
        box->KeyPress = [](int& key) {
            if (key == ',') // the population file separates its items with commas
                key = 0;
        };
    box->show();
}

void FparEdit::Form_Load() {
    const int n = Popsubs::NSpecies;
    lastCompK_.assign(n + 1, 0.0f);
    sheet->setDesigned(QSize(sheet->designed().width(), kqt::toPx((n + 4) * BoxHeight)));
    for (int s = 1; s <= n; ++s)
        for (int c = 0; c < 17; ++c)
            makeBox(c, s);
    // Row by row: Tab walks a species' row, then the next species.
    QWidget* previous = nullptr;
    for (int s = 1; s <= n; ++s)
        for (int c = 0; c < 17; ++c) {
            QWidget* box = (this->*columns()[c].boxes)[s];
            if (previous)
                QWidget::setTabOrder(previous, box);
            previous = box;
        }
    for (int s = 1; s <= n; ++s) {
        fname[s]->SetText(Popsubs::SpeciesName(s));
        for (int c = 1; c < 17; ++c) {
            const Column& col = columns()[c];
            float v = col.number ? (*col.number)(s) : float((*col.whole)(s));
            if (col.boxes == &FparEdit::RcJuv && v == 0)
                v = Popsubs::CompKImplied(s);
            (this->*col.boxes)[s]->SetText(basic::GenS(v));
        }
    }
    placeBoxes();
    // As wide as the table and as high as its rows, or as the screen has room for.
    const QSize opening = sheet->sizeFor(kqt::innerRoomOnScreen(*this));
    setFixedHeight(opening.height());
    resize(opening);
}

namespace {
float numberOf(kqt::TextBox* box) {
    return float(basic::Val(box->Text()));
}
// A number the population file's reader would refuse is not stored: the box shows red until
// it is left, and is told then.
bool heldNumber(basic::Array<float>& a, int index, kqt::TextBox* box) {
    if (index == 0) // the titles' row
        return true;
    const bool held = Popsubs::TypedSpeciesValue(&a, index, box->Text(), "").taken();
    PopBoxes::Tint(box, held ? ui::RGB(255, 255, 255) : ui::RGB(255, 0, 0));
    return held;
}
void storeNumber(basic::Array<float>& a, int index, kqt::TextBox* box) {
    if (heldNumber(a, index, box))
        Popsubs::StoreSingle(a(index), box->Text());
}
} // namespace

void FparEdit::fname_Change(int index) {
    const std::string name = Popsubs::SpeciesNameFromText(fname[index]->Text());
    if (name != fname[index]->Text()) {
        fname[index]->SetText(name); // a pasted comma is taken out
        return;
    }
    Popsubs::SpeciesName(index) = name;
}
void FparEdit::biomass_Change(int index) {
    storeNumber(Popsubs::Wpo, index, biomass[index]);
}
void FparEdit::alpha_Change(int index) {
    storeNumber(Popsubs::Alpha, index, alpha[index]);
}
void FparEdit::alphamax_Change(int index) {
    storeNumber(Popsubs::AlphaMax, index, alphamax[index]);
}
void FparEdit::rho_Change(int index) {
    storeNumber(Popsubs::Rho, index, rho[index]);
}
void FparEdit::sbase_Change(int index) {
    storeNumber(Popsubs::Sbase, index, sbase[index]);
}
void FparEdit::sbasejuv_Change(int index) {
    storeNumber(Popsubs::SbaseJuv, index, sbasejuv[index]);
}
void FparEdit::wk_Change(int index) {
    wholeChange(7, index);
}
void FparEdit::fec_Change(int index) {
    storeNumber(Popsubs::Fec, index, fec[index]);
}
void FparEdit::sfry_Change(int index) {
    storeNumber(Popsubs::Sfry, index, sfry[index]);
}
void FparEdit::Sejuv_Change(int index) {
    storeNumber(Popsubs::SeJuv, index, Sejuv[index]);
}
void FparEdit::RcJuv_Change(int index) {
    if (index == 0) {
        Popsubs::CompK(0) = numberOf(RcJuv[0]);
        return;
    }
    if (!heldNumber(Popsubs::CompK, index, RcJuv[index]))
        return;
    if (Popsubs::StoreCompK(basic::Integer(index), numberOf(RcJuv[index]), lastCompK_[index])) {
        Sejuv[index]->SetText(basic::GenS(Popsubs::SeJuv(index)));
        placeBoxes(); // the survival worked out may be longer than the box
    }
}
void FparEdit::ppred_Change(int index) {
    storeNumber(Popsubs::Ppred, index, ppred[index]);
}
void FparEdit::RchFry_Change(int index) {
    wholeChange(13, index);
}
void FparEdit::Pwk1_Change(int index) {
    wholeChange(14, index);
}
void FparEdit::Pwk2_Change(int index) {
    wholeChange(15, index);
}
void FparEdit::htype_Change(int index) {
    storeNumber(Popsubs::Htype, index, htype[index]);
}

// A whole number that indexes tables or divides is stored only within its limits; outside
// them the box shows red until it is left.
void FparEdit::wholeChange(int c, int index) {
    const Column& col = columns()[c];
    if (index != 0)
        PopBoxes::StoreWhole(*(this->*col.boxes)[index], col.limits, (*col.whole)(index));
}

void FparEdit::numberLeft(int c, int index) {
    const Column& col = columns()[c];
    kqt::TextBox& box = *(this->*col.boxes)[index];
    const std::string why =
        Popsubs::TypedSpeciesValue(col.number, index, box.Text(), col.title).refusal;
    if (why.empty())
        return;
    const std::string stored = basic::GenS((*col.number)(index));
    ui::MsgBox(Popsubs::SpeciesRefusal(index, why, stored), ui::vbOKOnly);
    box.SetText(stored);
}

void FparEdit::wholeLeft(int c, int index) {
    const Column& col = columns()[c];
    if (index != 0)
        PopBoxes::LeaveWhole(*(this->*col.boxes)[index], col.limits, basic::Integer(index),
                             (*col.whole)(index), col.title);
}
