#include "recreation/forms/frmRafting.h"

#include "platform/qt/qt_binding.h"
#include "platform/qt/qt_chart.h"
#include "platform/qt/qt_controls.h"
#include "platform/qt/qt_form_parts.h"
#include "platform/qt/qt_grid.h"
#include "platform/qt/qt_picture.h"
#include "platform/ui/ui_host.h"
#include "recreation/Rec.h"
#include "recreation/Rec_parfile.h"
#include "state/Main_state.h"

#include <algorithm>
#include <cmath>
#include <QEvent>
#include <QFontMetrics>
#include <QStyle>
#include <vector>

namespace {

using kqt::tw;

// The designed inner area; the two heights the window takes are outer heights, so the short
// one shows the charts and the tick box only.
constexpr double DesignedWidth = 11508;
constexpr double DesignedHeight = 8136;
constexpr double ShortHeight = 3345;
constexpr double TallHeight = 8500;
// Title bar and border as designed.
constexpr double DesignedFrame = TallHeight - DesignedHeight;

// A trip or camp cell as a whole number: false for a text that is not one number or that
// leaves the 16 bits the tables hold (halves round to the even neighbour).
bool cellNumber(const std::string& text, basic::Integer& v) {
    if (!basic::IsNumberText(text))
        return false;
    const double x = std::nearbyint(basic::Val(basic::Trim(text)));
    if (!(x >= -32768 && x <= 32767))
        return false;
    v = static_cast<basic::Integer>(x);
    return true;
}

// "" when `v` may be stored in `table` at `at`, else what the recreation file's reader says of it.
std::string typedRefusal(const void* table, inputs::At at, int v) {
    return inputs::editRefusal(Rec::RaftingSection(), table, at, v);
}

// The nights a trip can have, as the recreation file takes them: at least one, and no more
// than the river has camps.
bool nightsFit(int trip, int nights) {
    return typedRefusal(&Rec::TripNights, {trip, 0, 1}, nights).empty();
}

// The window's captions each stay on one line.
kqt::Label* lineLabel(QWidget* parent, const std::string& text, QRect where) {
    return kqt::label(parent, text, where, Qt::AlignLeft | Qt::AlignVCenter, false);
}

// Grid rows as low as the designed grids' (the camp-size grid shows its four rows whole).
constexpr int GridRowPx = 16;

// The width inside a grid's border, less the vertical scroll bar its rows will need.
int innerWidthPx(const kqt::Grid& g) {
    int inner = g.width() - 2 * g.frameWidth();
    const int rowsPx = g.Rows() * GridRowPx;
    if (rowsPx > g.height() - 2 * g.frameWidth())
        inner -= g.style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, &g);
    return inner;
}

// Every column at least as wide as its texts; when they do not all fit, the column `flex`
// (the trip names) takes what the others leave, so the numbers always show whole.
void fitColumns(kqt::Grid& g, int flex) {
    const QFontMetrics fm(g.font());
    std::vector<int> px(static_cast<size_t>(g.Cols()));
    int sum = 0;
    for (int c = 0; c < g.Cols(); ++c) {
        int need = kqt::toPx(ui::Rect{0, 0, g.ColWidth(c), 0}).width();
        for (int r = 0; r < g.Rows(); ++r)
            need = std::max(need,
                            fm.horizontalAdvance(QString::fromStdString(g.TextMatrix(r, c))) + 7);
        px[static_cast<size_t>(c)] = need;
        sum += need;
    }
    const int inner = innerWidthPx(g);
    if (flex >= 0 && flex < g.Cols() && sum > inner) {
        const int others = sum - px[static_cast<size_t>(flex)];
        px[static_cast<size_t>(flex)] = std::max(inner - others, fm.averageCharWidth() * 4);
    }
    for (int c = 0; c < g.Cols(); ++c)
        g.SetColWidth(c, kqt::toTwips(px[static_cast<size_t>(c)]));
    for (int r = 0; r < g.Rows(); ++r)
        g.SetRowHeight(r, kqt::toTwips(GridRowPx));
}

kqt::PictureBox* pictureBox(QWidget* parent, QRect where) {
    auto* p = new kqt::PictureBox(parent);
    p->setGeometry(where);
    p->setMouseTracking(true); // the curve follows the pointer, button held or not
    return p;
}

} // namespace

frmRafting::frmRafting(QWidget* parent) : kqt::Form(parent) {
    SetCaption("Rafting Use Parameters");
    resize(tw(0, 0, DesignedWidth, DesignedHeight).size());
    setStyle(Style{false, false, true, false, false});
    // Owned by the window that opens it: it stays above the main window while a run goes on.
    if (parent)
        setWindowFlags((windowFlags() & ~Qt::WindowType_Mask) | Qt::Dialog);
    // The size the window was designed in; its texts fit its controls in it.
    QFont designed = font();
    designed.setPointSizeF(8);
    setFont(designed);

    Label1[0] = lineLabel(this, "Campsite-days for current month", tw(96, 24, 5652, 216));
    Label1[1] = lineLabel(this, "Days in month campsite is used", tw(5856, 24, 5412, 216));
    Graph = new kqt::ChartWidget(this);
    Graph->setGeometry(tw(96, 240, 5652, 2052));
    grCampUse = new kqt::ChartWidget(this);
    grCampUse->setGeometry(tw(5856, 240, 5412, 2052));

    chkSetPar = new kqt::CheckBox(this);
    chkSetPar->setText("Set Parameters");
    chkSetPar->setGeometry(tw(3072, 2496, 2400, 300));
    chkSetPar->Click = [this] { chkSetPar_Click(); };

    btApply = new kqt::CommandButton(this);
    btApply->setText("Apply Parameter Changes");
    btApply->setGeometry(tw(336, 3072, 2880, 450));
    btApply->Click = [this] { btApply_Click(); };

    lbWarning = lineLabel(this, "", tw(336, 3720, 8172, 300));
    QFont warn = lbWarning->font();
    warn.setPointSizeF(9.6);
    lbWarning->setFont(warn);
    lbWarning->setStyleSheet("color: red;");

    // The grids' texts in a size that lets the designed grids show them.
    QFont cells = font();
    cells.setPointSizeF(7);
    G = new kqt::Grid(this);
    G->setGeometry(tw(96, 4080, 4884, 1932));
    Grid1 = new kqt::Grid(this);
    Grid1->setGeometry(tw(5040, 4080, 1932, 1068));
    G->setFont(cells);
    Grid1->setFont(cells);
    Label2[0] = lineLabel(this, "Economic value/trip ($ 1997)", tw(7056, 3840, 2700, 240));
    gdEc = new kqt::Grid(this);
    gdEc->setGeometry(tw(7056, 4080, 2700, 1932));
    gdEc->setFont(cells);
    Label2[1] = lineLabel(this, "Total Annual Value ", tw(9888, 5472, 1560, 240));
    lbAnVal = lineLabel(this, "", tw(9888, 5712, 1560, 300));
    lbAnVal->setStyleSheet("background: yellow; border: 1px solid black; padding-left: 2px;");

    picPref = pictureBox(this, tw(48, 6144, 3780, 1935));
    picPol = pictureBox(this, tw(3888, 6144, 3780, 1935));
    piclaunch = pictureBox(this, tw(7728, 6144, 3780, 1935));
}

frmRafting::~frmRafting() {
    // The model draws into its own charts, pictures and label once the window has gone.
    Rec::RaftingShown = basic::False;
    Rec::TakeTripBars = nullptr;
    Rec::DrawLaunchSched = nullptr;
}

void frmRafting::Form_Load() {
    CurTripType = 1;
    fillEconomicGrid();
    economicValue();

    Grid.Init(*G);
    Grid1w.Init(*Grid1);
    Grid.Click = [this] { Grid_Click(); };
    Grid.KeyMove = [this] { Grid_Click(); }; // a row change by keys selects its trip type
    Grid.DataChanged = [this] { Grid_DataChanged(); };
    // Typed entries go to the trips' three numbers and to the camp sizes; the names, the
    // column names and the totals are shown only.
    Grid.TakesKeys = [](int r, int c) {
        return r >= 1 && r <= Rec::NTripTypes && c >= 1 && c <= 3;
    };
    Grid1w.TakesKeys = [](int r, int c) { return r >= 1 && r <= 3 && c == 1; };

    prefPicture_.FillColor = ui::RGB(255, 0, 0);
    polPicture_.FillColor = ui::RGB(255, 0, 0);
    launchPicture_.FillColor = ui::RGB(0, 0, 255);
    launchPicture_.ForeColor = ui::RGB(0, 0, 0);
    picPref->bindPicture(&prefPicture_);
    picPol->bindPicture(&polPicture_);
    piclaunch->bindPicture(&launchPicture_);
    crvLaunchSched.Init(launchPicture_);
    crvLaunchSched.YAxis(20);
    crvLaunchSched.LineColor(ui::RGB(255, 0, 0));
    crvLaunchSched.Editable(false);
    crvLaunchSched.Caption("Monthly Launch Schedule");
    crvMonPref.Init(prefPicture_);
    crvMonPref.LineColor(ui::RGB(0, 0, 255));
    crvMonPref.Caption("Set Monthly Preference Weighting");
    crvMonPref.DataHasChanged = [this](basic::Integer& b) { crvMonPref_DataHasChanged(b); };
    crvLaunchPolicy.Init(polPicture_);
    crvLaunchPolicy.YAxis(20);
    crvLaunchPolicy.UseYInt(true);
    crvLaunchPolicy.LineColor(ui::RGB(0, 0, 255));
    crvLaunchPolicy.Caption("Set Daily Launch Policy ");
    crvLaunchPolicy.DataHasChanged = [this](basic::Integer& b) {
        crvLaunchPolicy_DataHasChanged(b);
    };

    // The launch schedule takes its month bars from the two curves, which show the trip type
    // being worked out, and is drawn here after.
    Rec::TakeTripBars = [this](basic::Integer i) {
        if (i != CurTripType)
            return;
        for (int m = 1; m <= 12; ++m) {
            Rec::MonPref(i, m) = crvMonPref.GetData(m);
            Rec::LaunchPolicy(i, m) = crvLaunchPolicy.GetData(m);
        }
    };
    Rec::DrawLaunchSched = [this](basic::Integer i) { DrawLaunchSched(i); };
    lbWarning->bindText(Rec::RaftingWarning);

    fillGrids();

    Graph->bindChart(&Rec::Graph);
    grCampUse->bindChart(&Rec::grCampUse);
    ui::Chart& use = Rec::grCampUse;
    use.SetSeriesCount(1);
    use.SetSeriesStyle(ui::RGB(255, 0, 0), ui::RGB(255, 0, 0), ui::chLineSolid, ui::chMarkDot, 0);
    use.SetXCount(130);
    use.SetXLabelCount(10);
    use.SetYMax(5);
    use.SetYMin(0);
    use.SetAutoScale(true); // 0..5 widened to the days a camp is used
    use.SetCaption("Campsite Use");
    ui::Chart& dc = Rec::Graph;
    const int reaches = std::max(1, Main::LastReach - Main::FirstReach + 1);
    dc.SetSeriesCount(6);
    for (int s = 0; s < 6; ++s) {
        const ui::Color c = s % 2 == 0 ? ui::RGB(255, 0, 0) : ui::RGB(0, 255, 0);
        dc.SetSeriesStyle(c, c, ui::chLineDash, ui::chMarkDot, s);
    }
    dc.SetXCount(reaches);
    dc.SetXLabelCount(reaches);
    dc.SetAutoScale(true);
    dc.SetCaption("Demand(red), Capacity(green) L,M,S");
    setOuterHeight(ShortHeight);
}

void frmRafting::Form_Unload(int&) {
    Rec::RaftingShown = basic::False;
    Rec::TakeTripBars = nullptr;
    Rec::DrawLaunchSched = nullptr;
}

void frmRafting::showEvent(QShowEvent* e) {
    kqt::Form::showEvent(e);
    Rec::RaftingShown = basic::True;
    ui::RunGuarded([this] { Form_Activate(); });
}

void frmRafting::hideEvent(QHideEvent* e) {
    Rec::RaftingShown = basic::False;
    kqt::Form::hideEvent(e);
}

bool frmRafting::event(QEvent* e) {
    const bool done = kqt::Form::event(e);
    if (e->type() == QEvent::WindowActivate && isVisible())
        ui::RunGuarded([this] { Form_Activate(); });
    return done;
}

// The heights are outer heights with the title bar and border the window was designed with,
// so the inner area shows the same controls whatever the window system's frame.
void frmRafting::setOuterHeight(double twips) {
    const QSize inner = tw(0, 0, DesignedWidth, std::max(0.0, twips - DesignedFrame)).size();
    // Fixed border: the program sizes the window, the user does not.
    setMinimumSize(0, 0);
    setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    resize(inner);
    setFixedSize(inner);
}

void frmRafting::Form_Activate() {
    if (CurTripType > Rec::NTripTypes)
        drawAllLaunchSched();
    else
        drawCurves(CurTripType);
    Rec::MonthStep(Rec::RecMonth);
}

void frmRafting::Refill() {
    CurTripType = 1;
    Grid.EndEntry();
    Grid1w.EndEntry();
    fillGrids();
    if (G->Rows() > 1 && G->Cols() > 1) {
        G->SetRow(1);
        G->SetCol(1);
    }
    economicValue();
    if (CurTripType > Rec::NTripTypes)
        drawAllLaunchSched();
    else
        drawCurves(CurTripType);
}

void frmRafting::fillGrids() {
    const int n = Rec::NTripTypes;
    G->SetCols(4);
    G->SetRows(n + 3);
    G->SetFixedCols(1);
    G->SetFixedRows(1);
    G->Clear();
    Grid.SetHeader("Trip Type       ", 0);
    for (int h = 1; h <= 3; ++h)
        Grid.SetHeader(Rec::RecHeadings(h), h);
    for (int i = 1; i <= n; ++i) {
        Grid.SetText(Rec::TripName(i), i, 0);
        Grid.SetText(basic::Str(Rec::NParties(i)), i, 1);
        Grid.SetText(basic::Str(Rec::TripNights(i) + 1), i, 2);
        Grid.SetText(basic::Str(Rec::PartySize(i)), i, 3);
    }
    Grid.SetText("Parties", n + 1, 1);
    Grid.SetText("Camps", n + 1, 2);
    Grid.SetText("User Days", n + 1, 3);
    Grid.SetText("Annual Totals", n + 2, 0);
    refreshTotals();

    Grid1->SetCols(2);
    Grid1->SetRows(4);
    Grid1->SetFixedCols(1);
    Grid1->SetFixedRows(1);
    Grid1w.SetHeader("Camp Size", 0);
    Grid1w.SetHeader("N People", 1);
    static const char* const sizes[] = {"Small <=", "Med <=", "Large <="};
    for (int k = 1; k <= 3; ++k) {
        Grid1w.SetText(sizes[k - 1], k, 0);
        Grid1w.SetText(basic::Str(Rec::PeoplePerCamp(k)), k, 1);
    }
    fitColumns(*G, 0);
    fitColumns(*Grid1, 0);
}

void frmRafting::fillEconomicGrid() {
    gdEc->SetCols(3);
    gdEc->SetRows(14);
    gdEc->SetFixedCols(1);
    gdEc->SetFixedRows(1);
    for (int r = 0; r < 14; ++r)
        gdEc->SetRowHeight(r, kqt::toTwips(GridRowPx));
    // The width the columns share is the grid's inside, so no sideways scroll bar appears.
    const double width = kqt::toTwips(innerWidthPx(*gdEc));
    gdEc->SetColWidth(0, width / 4.5);
    gdEc->SetColWidth(1, (width - width / 4.5 - 50) / 2);
    gdEc->SetColWidth(2, (width - width / 4.5 - 50) / 2);
    gdEc->SetTextMatrix(0, 0, "Month");
    gdEc->SetTextMatrix(0, 1, "Commercial");
    gdEc->SetTextMatrix(0, 2, "Private");
    for (int m = 1; m <= 12; ++m) {
        gdEc->SetTextMatrix(m, 0, basic::LCase(Main::MonthName(m)));
        gdEc->SetTextMatrix(m, 1, basic::Format(Rec::TripEconValue(1, m), "$#,##0"));
        gdEc->SetTextMatrix(m, 2, basic::Format(Rec::TripEconValue(2, m), "$#,##0"));
    }
    gdEc->SetTextMatrix(13, 0, "Sum");
}

void frmRafting::readTripRow(int i) {
    if (i < 1 || i > Rec::NTripTypes)
        return;
    // A cell that is no number ends the reading: what was read before it stays. A number the
    // recreation file would not take back is not taken: the trip keeps what it had, so that a
    // file saved meanwhile loads back; "Apply" tells of it.
    basic::Integer v = 0;
    if (!cellNumber(Grid.GetText(i, 1), v))
        return;
    if (typedRefusal(&Rec::NParties, {i, 0, 1}, v).empty())
        Rec::NParties(i) = v;
    if (!cellNumber(Grid.GetText(i, 2), v))
        return;
    if (nightsFit(i, v - 1)) {
        Rec::TripNights(i) = basic::I16(v - 1);
        Rec::MaxNights = std::max(Rec::MaxNights, Rec::TripNights(i));
    }
    if (!cellNumber(Grid.GetText(i, 3), v))
        return;
    if (typedRefusal(&Rec::PartySize, {i, 0, 1}, v).empty())
        Rec::PartySize(i) = v;
    for (int k = 1; k <= 3; ++k) {
        if (!cellNumber(Grid1w.GetText(k, 1), v))
            return;
        if (typedRefusal(&Rec::PeoplePerCamp, {0, 0, 1}, v).empty())
            Rec::PeoplePerCamp(k) = v;
    }
}

void frmRafting::refreshTotals() {
    const int n = Rec::NTripTypes;
    float parties = 0, camps = 0;
    double userDays = 0; // a 32-bit count; summed wide so that no typed size overflows it
    for (int i = 1; i <= n; ++i) {
        parties += Rec::NParties(i);
        camps += static_cast<float>(Rec::TripNights(i)) * Rec::NParties(i);
        userDays += static_cast<double>(Rec::PartySize(i)) * Rec::TripNights(i) * Rec::NParties(i);
    }
    Grid.SetText(basic::Format(parties, "###,###,###"), n + 2, 1);
    Grid.SetText(basic::Format(camps, "###,###,###"), n + 2, 2);
    Grid.SetText(basic::Format(userDays, "###,###,###"), n + 2, 3);
    economicValue();
}

void frmRafting::economicValue() {
    const Rec::RaftingYearValue value = Rec::RaftingValue();
    gdEc->SetTextMatrix(13, 1, basic::Format(value.commercial, "$###,###,##0"));
    gdEc->SetTextMatrix(13, 2, basic::Format(value.privateTrips, "$###,###,##0"));
    lbAnVal->SetCaption(basic::Format(value.total, "$###,###,##0"));
}

void frmRafting::drawCurves(int i) {
    if (i < 1 || i > Rec::NTripTypes)
        return;
    for (int m = 1; m <= 12; ++m) {
        crvLaunchPolicy.AddData(Rec::LaunchPolicy(i, m), m);
        crvMonPref.AddData(Rec::MonPref(i, m), m);
    }
    crvLaunchPolicy.YAxis(20);
    crvLaunchPolicy.Draw();
    crvMonPref.YAxis(1);
    crvMonPref.Draw();
    DrawLaunchSched(static_cast<basic::Integer>(i));
}

void frmRafting::DrawLaunchSched(basic::Integer iType) {
    if (iType < 1 || iType > Rec::NTripTypes)
        return;
    float top = 0;
    for (int m = 1; m <= 12; ++m) {
        const float bar = Rec::LaunchSched(iType, m) * Main::DaysInMonth(m);
        crvLaunchSched.AddData(bar, m);
        top = std::max(top, bar);
    }
    if (top > 0)
        crvLaunchSched.YAxis(top);
    crvLaunchSched.Draw();
    // The year's value follows the schedule just drawn.
    economicValue();
}

void frmRafting::drawAllLaunchSched() {
    float top = 0;
    for (int m = 1; m <= 12; ++m) {
        float bar = 0;
        for (int i = 1; i <= Rec::NTripTypes; ++i)
            bar += Rec::LaunchSched(i, m) * Main::DaysInMonth(m);
        crvLaunchSched.AddData(bar, m);
        top = std::max(top, bar);
    }
    if (top > 0)
        crvLaunchSched.YAxis(top + 2);
    crvLaunchSched.Draw();
}

void frmRafting::SetWarningMessage(basic::Integer nparties) {
    Rec::RaftingWarning.SetText(Rec::LaunchWarning(nparties));
}

void frmRafting::chkSetPar_Click() {
    setOuterHeight(chkSetPar->Value() == 1 ? TallHeight : ShortHeight);
}

void frmRafting::btApply_Click() {
    // Every trip needs a night in camp: its 226 miles are split by the nights; and it cannot
    // have more nights than the river has camps. The days each row would leave, and every
    // other number typed, are checked as the recreation file takes them before anything is
    // read or the camps assigned anew.
    const auto notApplied = [](std::string why) {
        why[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(why[0])));
        ui::MsgBox(why + ".\nThe parameter changes were not applied.");
    };
    for (int i = 1; i <= Rec::NTripTypes; ++i) {
        basic::Integer parties = 0, days = 0, size = 0;
        int nights = Rec::TripNights(i);
        if (cellNumber(Grid.GetText(i, 1), parties) && cellNumber(Grid.GetText(i, 2), days))
            nights = days - 1;
        if (cellNumber(Grid.GetText(i, 1), parties))
            if (const std::string why = typedRefusal(&Rec::NParties, {i, 0, 1}, parties);
                !why.empty())
                return notApplied(why);
        if (!nightsFit(i, nights)) {
            ui::MsgBox("Trip type " + std::to_string(i) + " (" + Rec::TripName(i) + ") lasts " +
                       std::to_string(nights + 1) + (nights + 1 == 1 ? " day" : " days") +
                       (nights < 1 ? ": a trip takes at least 2 days, with a night in camp.\n"
                                   : ": a trip takes at most " + std::to_string(Rec::NCamps + 1) +
                                         " days, a night at each of the river's " +
                                         std::to_string(Rec::NCamps) + " camps.\n") +
                       "The parameter changes were not applied.");
            return;
        }
        if (cellNumber(Grid.GetText(i, 3), size))
            if (const std::string why = typedRefusal(&Rec::PartySize, {i, 0, 1}, size);
                !why.empty())
                return notApplied(why);
    }
    for (int k = 1; k <= 3; ++k) {
        basic::Integer people = 0;
        if (!cellNumber(Grid1w.GetText(k, 1), people))
            break;
        if (const std::string why = typedRefusal(&Rec::PeoplePerCamp, {0, 0, 1}, people);
            !why.empty())
            return notApplied(why);
    }
    for (int i = 1; i <= Rec::NTripTypes; ++i)
        readTripRow(i);
    Rec::InitRafting();
    Rec::MonthStep(Rec::RecMonth);
}

void frmRafting::Grid_Click() {
    CurTripType = static_cast<basic::Integer>(std::min(Grid.row(), Rec::NTripTypes + 1));
    readTripRow(CurTripType);
    if (CurTripType > Rec::NTripTypes)
        drawAllLaunchSched();
    else
        drawCurves(CurTripType);
    refreshTotals();
}

void frmRafting::Grid_DataChanged() {
    readTripRow(CurTripType);
    refreshTotals();
    Rec::CreateLaunchSchedule(CurTripType);
}

void frmRafting::crvMonPref_DataHasChanged(basic::Integer& iBar) {
    if (CurTripType <= Rec::NTripTypes)
        Rec::MonPref(CurTripType, iBar) = crvMonPref.GetData(iBar);
    Rec::CreateLaunchSchedule(CurTripType);
}

void frmRafting::crvLaunchPolicy_DataHasChanged(basic::Integer&) {
    Rec::CreateLaunchSchedule(CurTripType);
}
