#include "recreation/forms/frmTroutFishing.h"

#include "biology/Popsubs.h"
#include "platform/basic/basic.h"
#include "platform/inputs/typed_value.h"
#include "platform/qt/qt_binding.h"
#include "platform/qt/qt_controls.h"
#include "platform/qt/qt_form_parts.h"
#include "platform/qt/qt_grid.h"
#include "platform/qt/qt_picture.h"
#include "platform/ui/ui_host.h"
#include "recreation/Rec.h"
#include "recreation/Rec_effort.h"
#include "recreation/Rec_parfile.h"
#include "state/Main_state.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <limits>
#include <optional>

namespace {

using kqt::tw;

using kqt::label;

// A number as the window shows it: plain decimals, up to 7 significant digits, never the
// exponent form (a catchability of 5E-06 shows as 0.000005).
std::string plain(float v) {
    const std::string general = basic::CStr(v);
    if (general.find('E') == std::string::npos)
        return general;
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.6e", static_cast<double>(v));
    const std::string s = buf;
    const bool negative = s[0] == '-';
    const std::size_t at = negative ? 1 : 0;
    std::string digits = s.substr(at, 1) + s.substr(at + 2, 6);
    const int exp = std::stoi(s.substr(s.find('e') + 1));
    while (digits.size() > 1 && digits.back() == '0')
        digits.pop_back();
    std::string out;
    if (exp < 0) {
        out = "0." + std::string(static_cast<std::size_t>(-exp - 1), '0') + digits;
    } else if (exp + 1 >= static_cast<int>(digits.size())) {
        out = digits + std::string(static_cast<std::size_t>(exp + 1) - digits.size(), '0');
    } else {
        out = digits.substr(0, static_cast<std::size_t>(exp + 1)) + "." +
              digits.substr(static_cast<std::size_t>(exp + 1));
    }
    return negative ? "-" + out : out;
}

// The number at the start of a text (0 when there is none) in single precision; nothing when
// it lies beyond single precision.
std::optional<float> single(const std::string& text) {
    const double v = basic::Val(text);
    if (std::fabs(v) > std::numeric_limits<float>::max())
        return std::nullopt;
    return static_cast<float>(v);
}

float singleOr0(const std::string& text) {
    return single(text).value_or(0.0f);
}

int simulatedReaches() {
    return std::max(0, Main::LastReach - Main::FirstReach + 1);
}

// Juvenile ages whose vulnerability the parameters keep for the species.
int vulAges(int species) {
    const int ages = Popsubs::AgeMat.InRange({species}) ? Popsubs::AgeMat(species) : 0;
    return std::clamp(ages, 0, Rec::MaxVulAges);
}

// A value the angling step cannot take, as the recreation file's reader tells it ("<what> is
// <v>; it must lie in 0 to 1"), as a message with what stays in use.
std::string refusal(const std::string& why, const std::string& kept) {
    return basic::UCase(why.substr(0, 1)) + why.substr(1) + ".\n" + kept;
}

// "" when `text` is a number that may be stored in `variable` at `at`, else why not: no number,
// or what the recreation file's reader would say of it.
std::string typedRefusal(const std::string& text, const void* variable, inputs::At at) {
    return inputs::typedValue(Rec::AnglingSection(), variable, at, text, "").refusal;
}

const ui::Color Yellow = ui::RGB(255, 255, 0);
// Rows of the angling grids: a whole month table and its "Sum" show without scrolling.
constexpr double RowTwips = 240;
constexpr double GridTwips = RowTwips * 14 + 120;

// The width the columns share: the grid inside its border (the border is known for certain
// only once the grid is first shown, so a border of up to 3 pixels is allowed for).
double innerTwips(const kqt::Grid& g) {
    return kqt::toTwips(g.width() - 6);
}

void rowHeights(kqt::Grid& g) {
    for (int r = 0; r < g.Rows(); ++r)
        g.SetRowHeight(r, RowTwips);
}

} // namespace

frmTroutFishing::frmTroutFishing(QWidget* parent)
    : kqt::Form(parent), edit_(keys_, kqt::GridKeyEdit::ClickRule::EmptyBufferOnly) {
    SetCaption("Trout Fishing Submodel");
    resize(tw(0, 0, 9456, 9000).size());
    setStyle(Style{false, false, true, false, false});

    Frame1 = new kqt::Frame(this);
    Frame1->SetCaption("Species-Specific Parameters");
    Frame1->setGeometry(tw(120, 60, 5400, 2280));
    cbSpecies = new kqt::ComboBox(Frame1);
    cbSpecies->setGeometry(tw(150, 300, 2300, 330));
    label(Frame1, "Catchability (q, proportion of fish caught per unit of effort)",
          tw(150, 690, 2350, 690));
    txqMax = kqt::textBox(Frame1, tw(150, 1410, 1500, 330));
    label(Frame1,
          "Relative vulnerability for each age (fully vulnerable at maturity = last age in "
          "table)",
          tw(2580, 240, 2700, 600));
    gdV = new kqt::Grid(Frame1);
    gdV->setGeometry(tw(2580, 870, 2700, 1290));

    label(this, "Total angling days in year (summed across all reaches)", tw(120, 2400, 4260, 480),
          Qt::AlignRight | Qt::AlignVCenter);
    txTotalMaxEffort = kqt::textBox(this, tw(4440, 2475, 1080, 330));
    label(this, "Economic value of angling (local $):", tw(120, 2940, 4260, 330),
          Qt::AlignRight | Qt::AlignVCenter);
    lbEcVal = new kqt::Label(this);
    lbEcVal->setGeometry(tw(4440, 2940, 1080, 330));
    lbEcVal->setFrameShape(QFrame::Panel);
    lbEcVal->setFrameShadow(QFrame::Sunken);
    lbEcVal->setAlignment(Qt::AlignCenter);
    lbEcVal->SetBackColor(Yellow);
    label(this, "$ spent locally per angler day Economic sheet in physical.xls)",
          tw(120, 3330, 3540, 480), Qt::AlignRight | Qt::AlignVCenter);
    cbAnglerValue = new kqt::ComboBox(this);
    cbAnglerValue->setGeometry(tw(3720, 3405, 1800, 330));

    Frame2 = new kqt::Frame(this);
    Frame2->SetCaption("Dynamic Effort");
    Frame2->setGeometry(tw(120, 3870, 5400, 4470));
    chkDynamicEffort = new kqt::CheckBox(Frame2);
    chkDynamicEffort->setText("Annual effort responds to vulnerable biomass");
    chkDynamicEffort->setGeometry(tw(150, 270, 5100, 330));
    label(Frame2, "Slope", tw(3840, 660, 660, 330), Qt::AlignRight | Qt::AlignVCenter);
    txDyEffortSlope = kqt::textBox(Frame2, tw(4560, 660, 720, 330));
    label(Frame2,
          "Relative vulnerable biomass (current/1993) required to produce 50% of current "
          "angling effort * maximum value below",
          tw(150, 1050, 4350, 690));
    txDyEffort50 = kqt::textBox(Frame2, tw(4560, 1230, 720, 330));
    label(Frame2, "Maximum", tw(60, 1830, 900, 330), Qt::AlignRight | Qt::AlignVCenter);
    txDyEffortMax = kqt::textBox(Frame2, tw(990, 1830, 480, 330));
    label(Frame2, "Proportion of total effort", tw(60, 2250, 1380, 900),
          Qt::AlignRight | Qt::AlignTop);
    pcEffort = new kqt::PictureBox(Frame2);
    pcEffort->setGeometry(tw(1530, 1830, 3516, 1836));
    label(Frame2, "0 ", tw(1380, 3675, 300, 270), Qt::AlignLeft | Qt::AlignTop);
    label(Frame2, "10", tw(4830, 3675, 360, 270), Qt::AlignLeft | Qt::AlignTop);
    label(Frame2, "Ratio of current vulnerable biomass to 1993 vulnerable biomass",
          tw(1530, 3930, 3516, 480), Qt::AlignHCenter | Qt::AlignTop);

    label(this, "Distribution of effort among reaches (must sum to one)", tw(5700, 60, 3600, 480),
          Qt::AlignLeft | Qt::AlignBottom);
    gdr = new kqt::Grid(this);
    gdr->setGeometry(tw(5700, 570, 3600, GridTwips));
    label(this,
          "Relative catchability (q) and effort across months (effort values must sum to "
          "one)",
          tw(5700, 4110, 3600, 690), Qt::AlignLeft | Qt::AlignBottom);
    gdM = new kqt::Grid(this);
    gdM->setGeometry(tw(5700, 4830, 3600, GridTwips));
    cmdOK = new kqt::CommandButton(this);
    cmdOK->setText("OK/Exit");
    cmdOK->setGeometry(tw(7860, 8460, 1440, 420));

    edit_.attach(*gdV, 0);
    edit_.attach(*gdr, 1);
    edit_.attach(*gdM, 2);
    cbSpecies->Click = [this] { cbSpecies_Click(); };
    txqMax->Change = [this] { txqMax_Change(); };
    gdV->Click = [this] { gdV_Click(); };
    gdr->Click = [this] { gdr_Click(); };
    gdM->Click = [this] { gdM_Click(); };
    gdV->KeyPress = [this](int& k) { gdV_KeyPress(k); };
    gdr->KeyPress = [this](int& k) { gdr_KeyPress(k); };
    gdM->KeyPress = [this](int& k) { gdM_KeyPress(k); };
    txDyEffort50->Change = [this] { txDyEffort50_Change(); };
    txDyEffortSlope->Change = [this] { txDyEffortSlope_Change(); };
    txDyEffortMax->Change = [this] { txDyEffortMax_Change(); };
    txTotalMaxEffort->Change = [this] { txTotalMaxEffort_Change(); };
    cmdOK->Click = [this] { cmdOK_Click(); };
}

void frmTroutFishing::Form_Load() {
    loading_ = true;
    speciesAt_.clear();
    cbSpecies->Clear();
    const int nSpecies = std::clamp<int>(Popsubs::NSpecies, 0, Rec::MaxFishedSpecies);
    for (int j = 1; j <= nSpecies; ++j) {
        if (Rec::Fished(j) == basic::False)
            continue;
        cbSpecies->AddItem(Popsubs::SpeciesName(j));
        speciesAt_.push_back(j);
    }
    gdV->SetFixedRows(1);
    gdV->SetFixedCols(1);
    gdV->SetCols(2);
    const double vw = innerTwips(*gdV);
    gdV->SetColWidth(0, std::floor(vw / 3));
    gdV->SetColWidth(1, vw - std::floor(vw / 3));
    gdV->SetTextMatrix(0, 0, "Age");
    gdV->SetTextMatrix(0, 1, "Rel. Vul.");
    if (speciesAt_.empty()) {
        // Nothing is angled: there is no species to show or edit.
        shown_ = 0;
        fillVulnerabilities(0);
        for (QWidget* w : {static_cast<QWidget*>(cbSpecies), static_cast<QWidget*>(txqMax),
                           static_cast<QWidget*>(gdV)})
            w->setEnabled(false);
    } else {
        cbSpecies->SetListIndex(0);
    }

    cbAnglerValue->Clear();
    for (int m = 1; m <= 12; ++m)
        cbAnglerValue->AddItem(basic::UCase(Main::MonthName(m)) + " - $" +
                               basic::Trim(basic::Str(Rec::DolDayAng(m))));
    cbAnglerValue->SetListIndex(0);

    const int nReaches = simulatedReaches();
    gdr->SetCols(2);
    gdr->SetRows(nReaches + 2);
    gdr->SetFixedRows(1);
    gdr->SetFixedCols(1);
    const double rw = innerTwips(*gdr);
    gdr->SetColWidth(0, std::floor(rw / 2));
    gdr->SetColWidth(1, rw - std::floor(rw / 2));
    gdr->SetTextMatrix(0, 0, "Reach");
    gdr->SetTextMatrix(0, 1, "Prop. Effort");
    for (int i = 1; i <= nReaches; ++i) {
        const int reach = Main::FirstReach + i - 1;
        gdr->SetTextMatrix(i, 0, Main::ReachName(reach));
        gdr->SetTextMatrix(i, 1, plain(Rec::ReachEffort(reach)));
    }
    gdr->SetTextMatrix(nReaches + 1, 0, "Sum");
    rowHeights(*gdr);
    refreshSum(*gdr);

    gdM->SetCols(3);
    gdM->SetRows(14);
    gdM->SetFixedRows(1);
    gdM->SetFixedCols(1);
    const double mw = innerTwips(*gdM);
    const double month = std::floor(mw / 5), half = std::floor((mw - month) / 2);
    gdM->SetColWidth(0, month);
    gdM->SetColWidth(1, half);
    gdM->SetColWidth(2, mw - month - half);
    gdM->SetTextMatrix(0, 0, "Month");
    gdM->SetTextMatrix(0, 1, "q");
    gdM->SetTextMatrix(0, 2, "Effort");
    for (int m = 1; m <= 12; ++m) {
        gdM->SetTextMatrix(m, 0, basic::LCase(Main::MonthName(m)));
        gdM->SetTextMatrix(m, 1, plain(Rec::MonthRelQ(m)));
        gdM->SetTextMatrix(m, 2, plain(Rec::MonthEffort(m)));
    }
    gdM->SetTextMatrix(13, 0, "Sum");
    rowHeights(*gdM);
    refreshSum(*gdM);

    txTotalMaxEffort->SetText(basic::CStr(Rec::TotalMaxEffort));
    chkDynamicEffort->SetValue(Rec::DynamicEffort != basic::False ? 1 : 0);
    txDyEffort50->SetText(plain(Rec::DyEffort50));
    txDyEffortSlope->SetText(plain(Rec::DyEffortSlope));
    txDyEffortMax->SetText(plain(Rec::DyEffortMax));
    // Boxes that already held these texts raised no change: the curve and value are drawn here.
    drawEffortCurve();
    txTotalMaxEffort_Change();
    loading_ = false;
}

void frmTroutFishing::fillVulnerabilities(int species) {
    const int ages = species > 0 ? vulAges(species) : 0;
    gdV->SetRows(ages + 1);
    if (ages == 0) {
        // The grid keeps one row below its heading: left blank.
        gdV->SetTextMatrix(1, 0, "");
        gdV->SetTextMatrix(1, 1, "");
    }
    for (int a = 1; a <= ages; ++a) {
        gdV->SetTextMatrix(a, 0, basic::Str(a));
        gdV->SetTextMatrix(a, 1, plain(Rec::AgeVul(species, a)));
    }
    rowHeights(*gdV);
}

void frmTroutFishing::storeVulnerabilities(int species) {
    if (species <= 0)
        return;
    const int ages = std::min(vulAges(species), gdV->Rows() - 1);
    // A number outside what the angling step takes keeps the stored vulnerability, and is told.
    for (int a = 1; a <= ages; ++a) {
        const std::string text = gdV->TextMatrix(a, 1);
        if (const std::string why = typedRefusal(text, &Rec::AgeVul, {species, 0, a}); why.empty())
            Rec::AgeVul(species, a) = singleOr0(text);
        else
            ui::MsgBox(
                refusal(why, "The vulnerability stays " + plain(Rec::AgeVul(species, a)) + "."));
    }
}

void frmTroutFishing::cbSpecies_Click() {
    const int at = cbSpecies->ListIndex();
    if (at < 0 || at >= static_cast<int>(speciesAt_.size()))
        return;
    if (!loading_)
        storeVulnerabilities(shown_);
    shown_ = speciesAt_[static_cast<std::size_t>(at)];
    // The box shows the stored value; showing it stores nothing.
    settingQ_ = true;
    txqMax->SetText(plain(Rec::QMax(shown_)));
    settingQ_ = false;
    fillVulnerabilities(shown_);
}

void frmTroutFishing::txqMax_Change() {
    if (settingQ_)
        return;
    const int at = cbSpecies->ListIndex();
    if (at < 0 || at >= static_cast<int>(speciesAt_.size()))
        return;
    // A number outside what the angling step takes is not taken while it is being typed; OK
    // tells it.
    const int species = speciesAt_[static_cast<std::size_t>(at)];
    if (typedRefusal(txqMax->Text(), &Rec::QMax, {species, 0, 1}).empty())
        Rec::QMax(species) = singleOr0(txqMax->Text());
}

void frmTroutFishing::gdV_Click() {
    edit_.Click(*gdV);
}
void frmTroutFishing::gdr_Click() {
    edit_.Click(*gdr);
}
void frmTroutFishing::gdM_Click() {
    edit_.Click(*gdM);
}

// The "Sum" rows are worked out, not typed: keys there change nothing.
void frmTroutFishing::keyIntoGrid(kqt::Grid& grid, int& key) {
    edit_.setActive(grid);
    if (&grid != gdV && grid.Row() == grid.Rows() - 1)
        return;
    edit_.EditGridKey(key);
}

void frmTroutFishing::gdV_KeyPress(int& key) {
    keyIntoGrid(*gdV, key);
}
void frmTroutFishing::gdr_KeyPress(int& key) {
    keyIntoGrid(*gdr, key);
    refreshSum(*gdr);
}
void frmTroutFishing::gdM_KeyPress(int& key) {
    keyIntoGrid(*gdM, key);
    refreshSum(*gdM);
}

// The last column summed over the rows above "Sum", in single precision, as OK sums them.
void frmTroutFishing::refreshSum(kqt::Grid& grid) {
    const int sumRow = grid.Rows() - 1, col = grid.Cols() - 1;
    float sum = 0;
    for (int r = 1; r < sumRow; ++r)
        sum += singleOr0(grid.TextMatrix(r, col));
    grid.SetTextMatrix(sumRow, col, basic::Format(sum, "0.0"));
}

void frmTroutFishing::drawEffortCurve() {
    Rec::DrawEffortCurve(pcEffort->picture(), basic::Val(txDyEffortSlope->Text()),
                         basic::Val(txDyEffort50->Text()), basic::Val(txDyEffortMax->Text()));
}

void frmTroutFishing::txDyEffort50_Change() {
    if (basic::Val(txDyEffort50->Text()) > 0)
        drawEffortCurve();
}
void frmTroutFishing::txDyEffortSlope_Change() {
    drawEffortCurve();
}
void frmTroutFishing::txDyEffortMax_Change() {
    drawEffortCurve();
}

// The value reads the cells where they stand: the grids' cursors stay where the user left them.
void frmTroutFishing::txTotalMaxEffort_Change() {
    std::array<double, 12> months{};
    for (int m = 1; m <= 12; ++m)
        months[static_cast<std::size_t>(m - 1)] = basic::Val(gdM->TextMatrix(m, 2));
    const double first = gdr->Rows() > 2 ? basic::Val(gdr->TextMatrix(1, 1)) : 0.0;
    const float value = Rec::AnglingValue(first, months, basic::Val(txTotalMaxEffort->Text()));
    lbEcVal->SetCaption(std::isfinite(value) ? basic::Format(value, "$###,###,##0") : "");
}

// Every value is read, checked against what the angling step takes (as the recreation file's
// reader takes it, in its words) and both sums checked before anything is stored, so a
// refused OK leaves the parameters as they were.
void frmTroutFishing::cmdOK_Click() {
    std::string refused; // what is wrong with the first value the step cannot take
    auto read = [&refused](const std::string& text, const void* variable, inputs::At at) {
        if (refused.empty())
            if (const std::string why = typedRefusal(text, variable, at); !why.empty())
                refused = refusal(why, "The angling parameters are unchanged.");
        return singleOr0(text);
    };
    const int nReaches = simulatedReaches();
    std::vector<float> reach(static_cast<std::size_t>(nReaches));
    float reachSum = 0;
    for (int i = 1; i <= nReaches; ++i) {
        const float v =
            read(gdr->TextMatrix(i, 1), &Rec::ReachEffort, {Main::FirstReach + i - 1, 0, 1});
        reach[static_cast<std::size_t>(i - 1)] = v;
        reachSum += v;
    }
    std::array<float, 12> relQ{}, effort{};
    float monthSum = 0;
    for (int m = 1; m <= 12; ++m) {
        relQ[static_cast<std::size_t>(m - 1)] =
            read(gdM->TextMatrix(m, 1), &Rec::MonthRelQ, {m, 0, 2});
        const float e = read(gdM->TextMatrix(m, 2), &Rec::MonthEffort, {m, 0, 1});
        effort[static_cast<std::size_t>(m - 1)] = e;
        monthSum += e;
    }
    if (shown_ > 0)
        read(txqMax->Text(), &Rec::QMax, {shown_, 0, 1});
    std::vector<float> vul;
    for (int a = 1; shown_ > 0 && a <= std::min(vulAges(shown_), gdV->Rows() - 1); ++a)
        vul.push_back(read(gdV->TextMatrix(a, 1), &Rec::AgeVul, {shown_, 0, a}));
    // The dynamic effort's values stand second to fourth on the file's first line.
    const float d50 = read(txDyEffort50->Text(), &Rec::DyEffort50, {0, 0, 2});
    const float slope = read(txDyEffortSlope->Text(), &Rec::DyEffortSlope, {0, 0, 3});
    const float max = read(txDyEffortMax->Text(), &Rec::DyEffortMax, {0, 0, 4});
    if (!refused.empty()) {
        ui::MsgBox(refused);
        return;
    }
    if (!Rec::SharesSumToOne(reachSum)) {
        ui::MsgBox("Values for distribution of effort among reach must sum to 1\nSum: " +
                   basic::CStr(reachSum));
        return;
    }
    if (!Rec::SharesSumToOne(monthSum)) {
        ui::MsgBox("Values for distribution of effort among months must sum to 1\nSum: " +
                   basic::CStr(monthSum));
        return;
    }
    const inputs::Typed total = inputs::typedValue(Rec::AnglingSection(), &Rec::TotalMaxEffort, {},
                                                   txTotalMaxEffort->Text(), "");
    const double days = std::nearbyint(total.value);
    const std::string why =
        total.taken() ? inputs::editRefusal(Rec::AnglingSection(), &Rec::TotalMaxEffort, {}, days)
                      : total.refusal;
    if (!why.empty()) {
        ui::MsgBox(refusal(why, "The angling parameters are unchanged."));
        return;
    }

    for (int i = 1; i <= nReaches; ++i)
        Rec::ReachEffort(Main::FirstReach + i - 1) = reach[static_cast<std::size_t>(i - 1)];
    for (int m = 1; m <= 12; ++m) {
        Rec::MonthRelQ(m) = relQ[static_cast<std::size_t>(m - 1)];
        Rec::MonthEffort(m) = effort[static_cast<std::size_t>(m - 1)];
    }
    for (std::size_t a = 1; a <= vul.size(); ++a)
        Rec::AgeVul(shown_, static_cast<int>(a)) = vul[a - 1];
    Rec::TotalMaxEffort = static_cast<basic::Long>(days);
    Rec::DynamicEffort = basic::CBool(chkDynamicEffort->Value() == 1);
    Rec::DyEffort50 = d50;
    Rec::DyEffortSlope = slope;
    Rec::DyEffortMax = max;
    Unload();
}
