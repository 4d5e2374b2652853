#include "biology/forms/Fishhabe.h"

#include "biology/forms/population_boxes.h"
#include "biology/Popsubs.h"
#include "platform/inputs/parameter_file.h"
#include "platform/qt/qt_binding.h"
#include "platform/qt/qt_controls.h"
#include "platform/qt/qt_picture.h"
#include "platform/ui/ui_color.h"
#include "state/Main_state.h"

#include <QFontMetricsF>
#include <QGuiApplication>
#include <QScreen>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

using kqt::tw;

constexpr int Points = Popsubs::NCurvePoints;
// Sizes in twips: the curve, its "remove" button, the base strip under it.
constexpr double CurveWidth = 855, CurveHeight = 615, ClearWidth = 735, ClearHeight = 315;
constexpr double BaseHeight = 200, LabelHeight = 200, Gap = 200;
constexpr double ComboLeft = 336, ComboTop = 96, ComboWidth = 2400, ComboHeight = 315;
// Where the first column of curves stands unless a factor's name needs more room.
constexpr double CurveLeft = 2040;
constexpr double VulWidth = 1695, VulHeight = 735;
constexpr double Margin = 120;

const ui::Color CurveColor = ui::QBColor(4);
const ui::Color VulColor = ui::QBColor(3);

} // namespace

int Fishhabe::ifact(int i) { return (i - 1) / 3 + 1; }
int Fishhabe::istan(int i) { return (i - 1) % 3 + 1; }

Fishhabe::Fishhabe(QWidget* parent) : kqt::Form(parent) {
    SetCaption("Edit anmal habitat dependencies");
    cbSpecies = new kqt::ComboBox(this);
    cbSpecies->setGeometry(tw(ComboLeft, ComboTop, ComboWidth, ComboHeight));
    cbSpecies->Click = [this] { cbSpecies_Click(); };

    for (int i = 1; i <= NPanels; ++i) {
        Patternshow[i] = new kqt::PictureBox(this);
        ui::Picture& curve = Patternshow[i]->picture();
        curve.MouseDown = [this, i](int b, int s, double x, double y) {
            patternshow_MouseDown(i, b, s, x, y);
        };
        curve.MouseMove = [this, i](int b, int s, double x, double y) {
            patternshow_MouseMove(i, b, s, x, y);
        };
        curve.MouseUp = [this, i](int b, int s, double x, double y) {
            patternshow_MouseUp(i, b, s, x, y);
        };
        Patternclear[i] = new kqt::CommandButton(this);
        Patternclear[i]->setText("remove");
        Patternclear[i]->Click = [this, i] { patternclear_Click(i); };
        SetBase[i] = new kqt::PictureBox(this);
        ui::Picture& base = SetBase[i]->picture();
        base.DrawWidth = 2;
        base.MouseDown = [this, i](int b, int s, double x, double y) {
            SetBase_MouseDown(i, b, s, x, y);
        };
        base.MouseMove = [this, i](int b, int s, double x, double y) {
            SetBase_MouseMove(i, b, s, x, y);
        };
        baseval[i] = new kqt::Label(this);
        baseval[i]->SetCaption("0");
        MaxVal[i] = new kqt::Label(this);
        MaxVal[i]->SetCaption("n.a.");
    }

    VulTime = new kqt::PictureBox(this);
    VulTime->picture().MouseDown = [this](int b, int s, double x, double y) {
        VulTime_MouseDown(b, s, x, y);
    };
    VulTime->picture().MouseMove = [this](int b, int s, double x, double y) {
        VulTime_MouseMove(b, s, x, y);
    };
    vulcaption = new kqt::Label(this);
    vulcaption->SetCaption("Vul. to risk ratio effects");
    vulcaption->setWordWrap(true);
    for (int a = 1; a <= 12; ++a) {
        vulage[a] = new kqt::Label(this);
        vulage[a]->SetCaption(std::to_string(a));
        vulage[a]->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    }
    vulagelabel = new kqt::Label(this);
    vulagelabel->SetCaption("age (months)");
    breedlabel = new kqt::Label(this);
    breedlabel->SetCaption("Calendar month for age 1:");
    breedtime = new kqt::TextBox(this);
    breedtime->Change = [this] { breedtime_Change(); };
    breedtime->LostFocus = [this] {
        if (shown())
            PopBoxes::LeaveWhole(*breedtime, Popsubs::WholeParameter::BreedMonth, c,
                                 Popsubs::BreedMonth(c), breedlabel->Caption());
    };
    SetHabFlag = new kqt::CheckBox(this);
    SetHabFlag->setText("Set reach capacities using habitat relationships only");
    SetHabFlag->Click = [this] { SetHabFlag_Click(); };
    notes = new kqt::TextArea(this);
    notes->SetLocked(true);
    notes->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    ex = new kqt::CommandButton(this);
    ex->setText("OK, exit");
    ex->Click = [this] { ex_Click(); };
    // Sized to the screen before it is centred over the main window; it may be maximised or
    // resized.
    setStyle(Style{true, false, true, false, true});
    openingSize();
}

bool Fishhabe::shown() const {
    using namespace Popsubs;
    return c >= 1 && c <= NSpecies && HabFlag.IsDimensioned() && c <= HabFlag.UBound(1) &&
           c <= HabCurve.UBound(1) && c <= HabScale.UBound(1) && c <= MaxSpecies;
}

void Fishhabe::Form_Load() {
    using namespace Popsubs;
    c = 1;
    cbSpecies->Clear();
    const int n = std::clamp<int>(NSpecies, 0, MaxSpecies);
    for (int s = 1; s <= n; ++s)
        cbSpecies->AddItem(SpeciesName(s));
    // A response without a base point takes the middle of the curve.
    const int withTables = std::min(n, HabScale.IsDimensioned() ? HabScale.UBound(1) : 0);
    for (int s = 1; s <= withTables; ++s)
        for (int f = 1; f <= NFactors; ++f)
            for (int k = 1; k <= NStages; ++k)
                if (HabScale(s, f, k) == 0)
                    HabScale(s, f, k) = 10;
    laidOut_ = false;
    // The factor names may have changed since the window was made; it keeps its size unless
    // they need more.
    const QSizeF designed = layout(1, 1, false);
    setMinimumSize(tw(0, 0, designed.width(), designed.height()).size());
    const auto [sx, sy] = panelScales(QSizeF(kqt::toTwips(width()), kqt::toTwips(height())));
    layout(sx, sy, true);
    for (int i = 1; i <= NPanels; ++i) {
        Patternshow[i]->picture().Scale(0, 1, Points, 0);
        SetBase[i]->picture().Scale(0, 1, Points, 0);
    }
    VulTime->picture().Scale(0, 1, 12, 0);
    if (n >= 1)
        cbSpecies->SetListIndex(0);
    else
        RefreshData(0); // no species: every panel empty
    laidOut_ = true;
}

// Rows of curves by factor, columns by stage, their names printed on the window; below them
// the vulnerability sketch, the breeding month and the habitat-only switch. The curve panels
// are sx times their designed width and sy times their designed height; the rest keeps its
// designed size. Places the controls when asked; the window's inner size, in twips, for that.
QSizeF Fishhabe::layout(double sx, double sy, bool place) {
    using namespace Popsubs;
    ui::Picture& canvas = Canvas();
    // The first column leaves room for the longest factor name.
    double curveLeft = CurveLeft;
    for (int f = 1; f <= NFactors; ++f)
        curveLeft = std::max(curveLeft, canvas.TextWidth(HabFactorName(f)) + Margin);
    curveLeft = std::ceil(curveLeft);
    const double curveWidth = CurveWidth * sx, curveHeight = CurveHeight * sy;
    double top[NFactors + 1] = {}, left[NStages + 1] = {};
    for (int f = 1; f <= NFactors; ++f)
        top[f] =
            std::nearbyint(BaseHeight + CurveHeight + (BaseHeight + curveHeight + Gap) * (f - 1));
    for (int k = 1; k <= NStages; ++k)
        left[k] = std::nearbyint((ClearWidth + curveWidth + Gap) * (k - 1) + curveLeft);
    const double formWidth = left[NStages] + curveWidth + ClearWidth + Margin;

    const double below = top[NFactors] + curveHeight + BaseHeight + Gap;
    const double vulAgeTop = below + VulHeight + 30;
    const double breedTop = vulAgeTop + LabelHeight + 100;
    const double flagTop = breedTop + ComboHeight + 30;
    const double formHeight = flagTop + ComboHeight + Margin;
    if (!place)
        return {formWidth, formHeight};

    canvas.Cls();
    for (int f = 1; f <= NFactors; ++f) {
        canvas.CurrentX = 0;
        canvas.CurrentY = top[f] + 50;
        canvas.Print(HabFactorName(f));
    }
    for (int k = 1; k <= NStages; ++k) {
        canvas.CurrentX = left[k] + 100;
        canvas.CurrentY = ComboTop + ComboHeight + 75;
        canvas.Print(StageName(k));
    }
    for (int i = 1; i <= NPanels; ++i) {
        const double x = left[istan(i)], y = top[ifact(i)];
        Patternshow[i]->setGeometry(tw(x, y, curveWidth, curveHeight));
        Patternclear[i]->setGeometry(tw(x + curveWidth, y, ClearWidth, ClearHeight));
        SetBase[i]->setGeometry(tw(x, y + curveHeight, curveWidth, BaseHeight));
        // The labels stand just under the base strip, so that none covers it.
        const double labelTop = y + curveHeight + BaseHeight;
        baseval[i]->setGeometry(tw(x, labelTop, 0.8 * curveWidth, LabelHeight));
        MaxVal[i]->setGeometry(tw(x + 0.8 * curveWidth, labelTop,
                                  curveWidth + ClearWidth - 0.8 * curveWidth, LabelHeight));
    }
    // The picture is wide enough for each two-digit age to stand under its own month's bar,
    // up to the notes beside it.
    const double vulWidth = std::min(left[2] + curveWidth - Gap - curveLeft,
                                     std::max(VulWidth * sx, agesWidth(font())));
    vulcaption->setGeometry(tw(Margin, below, curveLeft - 2 * Margin, VulHeight));
    VulTime->setGeometry(tw(curveLeft, below, vulWidth, VulHeight));
    notes->setGeometry(tw(left[2] + curveWidth, below, left[3] - left[2] - Gap, VulHeight));
    ex->setGeometry(tw(left[3] + curveWidth, below, ClearWidth, ClearHeight + 60));
    placeAges(curveLeft, vulAgeTop, vulWidth);
    vulagelabel->setGeometry(tw(curveLeft + vulWidth + 100, vulAgeTop,
                                formWidth - Margin - (curveLeft + vulWidth + 100), LabelHeight));
    breedlabel->setGeometry(tw(Margin, breedTop, curveLeft + 300, ComboHeight));
    breedtime->setGeometry(tw(curveLeft + 500, breedTop, 600, ComboHeight));
    SetHabFlag->setGeometry(tw(Margin, flagTop, formWidth - 2 * Margin, ComboHeight));
    return {formWidth, formHeight};
}

// Twelve months' slots, in twips, each holding the widest age with a little room either side.
double Fishhabe::agesWidth(const QFont& f) {
    return 12 * kqt::toTwips(
                    int(std::ceil(QFontMetricsF(f).horizontalAdvance(QStringLiteral("12")))) + 4);
}

// Each age stands centred under its month's bar of the vulnerability picture; where the
// picture cannot widen enough, the ages' font is narrowed (to three quarters at most) and then
// made smaller, so that no two of them run together.
void Fishhabe::placeAges(double left, double top, double width) {
    QFont f = font();
    for (int stretch = 95; stretch >= 75 && agesWidth(f) > width; stretch -= 5)
        f.setStretch(stretch);
    while (agesWidth(f) > width && f.pointSizeF() > 5)
        f.setPointSizeF(f.pointSizeF() - 0.5);
    const double slot = width / 12;
    for (int a = 1; a <= 12; ++a) {
        vulage[a]->setFont(f);
        vulage[a]->setGeometry(tw(left + (a - 1) * slot, top, slot, LabelHeight));
    }
}

// The panels' sizes (as multiples of the designed ones, at least 1) that fill an inner size
// of the window, in twips.
std::pair<double, double> Fishhabe::panelScales(QSizeF room) {
    const QSizeF none = layout(0, 0, false), designed = layout(1, 1, false);
    const double sx = (room.width() - none.width()) / (designed.width() - none.width());
    const double sy = (room.height() - none.height()) / (designed.height() - none.height());
    return {std::max(1.0, sx), std::max(1.0, sy)};
}

// The window opens as large as the screen lets it, up to panels three times their designed
// size; a larger window, maximised or dragged, gives its room to the panels.
void Fishhabe::openingSize() {
    constexpr double MostScale = 3;
    QSizeF room = layout(MostScale, MostScale, false);
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        // Room for the frame and title bar the window manager adds.
        const QSize frame(16, 48);
        const QRect avail = screen->availableGeometry();
        room = room.boundedTo(QSizeF(kqt::toTwips(avail.width() - frame.width()),
                                     kqt::toTwips(avail.height() - frame.height())));
    }
    const auto [sx, sy] = panelScales(room);
    const QSizeF inner = layout(sx, sy, false);
    resize(tw(0, 0, inner.width(), inner.height()).size());
}

void Fishhabe::Form_Resize() {
    if (!laidOut_)
        return;
    const auto [sx, sy] = panelScales(QSizeF(kqt::toTwips(width()), kqt::toTwips(height())));
    layout(sx, sy, true);
    RefreshData(c);
}

void Fishhabe::RefreshData(int s) {
    using namespace Popsubs;
    const bool any = shown() && s == c;
    for (int i = 1; i <= NPanels; ++i) {
        const int f = ifact(i), k = istan(i);
        ui::Picture& curve = Patternshow[i]->picture();
        curve.Cls();
        MaxVal[i]->SetCaption("n.a.");
        if (!any) {
            SetBase[i]->picture().Cls();
            continue;
        }
        if (HabFlag(s, f, k) == -1) {
            if (HabVarMonthMean(s, f, 0) > 0)
                MaxVal[i]->SetCaption(basic::Format(
                    float(20.0f / HabScale(s, f, k) * HabVarMonthMean(s, f, 0)), "####.#"));
            for (int j = 1; j <= Points; ++j)
                curve.BoxFilled(j - 1, 0, j, HabCurve(s, f, k, j), CurveColor);
        }
        // Where each reach lies on the stage-1 curves after a run, and how well it recruits.
        if (k == 1 && MonthWeightSum(s) > 0 && HabVarMonthMean(s, f, 0) > 0) {
            const int last = std::min<int>(Main::LastReach, MaxReach);
            // A circle's radius (one curve point, and its pen) as a share of the panel's height.
            const double radiusPx = std::abs(curve.toPxX(1) - curve.toPxX(0)) + 1;
            const double markInset =
                std::min(0.5, radiusPx / std::max(1.0, std::abs(curve.toPxY(0) - curve.toPxY(1))));
            for (int r = std::max<int>(Main::FirstReach, 0); r <= last; ++r) {
                const float x = HabScale(s, f, 1) * HabVarSum(s, f, r) / HabVarMonthMean(s, f, 0);
                const int point = x >= 19 ? 19 : !(x >= 1) ? 1 : basic::CInt(x);
                // A reach that recruits fully (or not at all) has its circle kept whole
                // inside the panel, just below its top (above its bottom).
                const double y = std::clamp(double(std::min(ReachRecruitRatio(s, r), 1.0f)),
                                            markInset, 1 - markInset);
                curve.Circle(point, y, 1);
            }
        }
        curve.Refresh();
        drawarrow(i);
    }
    VulTime->picture().Cls();
    if (any)
        for (int a = 1; a <= 12; ++a)
            showVulnerability(a);
    VulTime->picture().Refresh();
    breedtime->SetText(any ? basic::GenS(float(BreedMonth(s))) : std::string());
    SetHabFlag->SetValue(any && HabOnlyFlag(s) ? 1 : 0);
}

void Fishhabe::drawarrow(int i) {
    ui::Picture& base = SetBase[i]->picture();
    base.Cls();
    if (shown()) {
        const double x = Popsubs::HabScale(c, ifact(i), istan(i));
        base.Line(x, 0, x, 1);
        base.Line(x, 1, x - 0.5, 0.5);
        base.Line(x, 1, x + 0.5, 0.5);
    }
    base.Refresh();
}

void Fishhabe::showVulnerability(int a) {
    ui::Picture& pic = VulTime->picture();
    pic.BoxFilled(a - 1, 0, a, 1, pic.BackColor);
    pic.BoxFilled(a - 1, 0, a, Popsubs::VulMonth(c, a), VulColor);
}

void Fishhabe::cbSpecies_Click() {
    c = static_cast<basic::Integer>(cbSpecies->ListIndex() + 1);
    RefreshData(c);
}

void Fishhabe::patternshow_MouseDown(int i, int button, int, double x, double) {
    if (!(button & ui::vbLeftButton) || !shown())
        return;
    drawing_[i] = true;
    lastX_ = x;
}

// A drag sketches the curve point by point between the last pointer position and this one;
// a value below the bottom is kept as 0, above the top as it is, up to the suitability the
// population parameter file holds.
void Fishhabe::patternshow_MouseMove(int i, int, int, double x, double y) {
    if (!drawing_[i] || !shown() || !std::isfinite(x) || !std::isfinite(y))
        return;
    const int f = ifact(i), k = istan(i);
    const inputs::Domain d = inputs::domainOf(inputs::describedValueOf(
        Popsubs::PopulationParameterFile(), &Popsubs::HabCurve, {c, 1, 0}, "habitat curve"));
    const float value = static_cast<float>(std::clamp(y, std::max(0.0, d.lo), d.hi));
    const double n = std::nearbyint(std::clamp(x, -1000.0, 1000.0));
    ui::Picture& curve = Patternshow[i]->picture();
    curve.BoxFilled(lastX_, 0, n, 1, curve.BackColor);
    curve.BoxFilled(lastX_, value, n, 0, CurveColor);
    if (lastX_ != n) {
        const double step = n > lastX_ ? 1 : -1;
        for (double j = lastX_; step > 0 ? j <= n : j >= n; j += step) {
            const int p = basic::CInt(j);
            if (p < 1 || p > Points)
                continue;
            Popsubs::HabCurve(c, f, k, p) = value;
            Popsubs::HabFlag(c, f, k) = -1;
        }
    }
    curve.Refresh();
    lastX_ = n;
}

void Fishhabe::patternshow_MouseUp(int i, int button, int, double, double) {
    if (button & ui::vbLeftButton)
        drawing_[i] = false;
}

void Fishhabe::patternclear_Click(int i) {
    if (!shown())
        return;
    Popsubs::HabFlag(c, ifact(i), istan(i)) = 0;
    Patternshow[i]->picture().Cls();
    Patternshow[i]->picture().Refresh();
}

void Fishhabe::SetBase_MouseDown(int i, int button, int, double x, double) {
    if (!(button & ui::vbLeftButton) || !shown() || std::isnan(x))
        return;
    Popsubs::HabScale(c, ifact(i), istan(i)) =
        static_cast<float>(std::clamp(std::floor(x), 1.0, double(Points)));
    drawarrow(i);
}

void Fishhabe::SetBase_MouseMove(int i, int button, int shift, double x, double y) {
    SetBase_MouseDown(i, button, shift, x, y);
}

// The sketch of the young's vulnerability: month of age a under the pointer (month 1 left of
// the picture, 12 right of it), its weight the pointer's height, 0 below the bottom.
void Fishhabe::VulTime_MouseDown(int button, int, double x, double y) {
    if (!(button & ui::vbLeftButton) || !shown() || std::isnan(x) || std::isnan(y))
        return;
    const int a = static_cast<int>(std::clamp(std::floor(x) + 1, 1.0, 12.0));
    // Weights the population file's reader would refuse (beyond its range, or all twelve 0)
    // are not stored.
    const float w = static_cast<float>(std::max(y, 0.0));
    std::vector<double> weights;
    for (int m = 1; m <= 12; ++m)
        weights.push_back(m == a ? w : Popsubs::VulMonth(c, m));
    const inputs::ParameterFile& file = Popsubs::PopulationParameterFile();
    if (!inputs::editRefusal(file, &Popsubs::VulMonth, {c, 1, a}, w).empty() ||
        !inputs::editRuleRefusal(file, &Popsubs::VulMonth, weights).empty())
        return;
    Popsubs::VulMonth(c, a) = w;
    showVulnerability(a);
    VulTime->picture().Refresh();
}

void Fishhabe::VulTime_MouseMove(int button, int shift, double x, double y) {
    VulTime_MouseDown(button, shift, x, y);
}

void Fishhabe::breedtime_Change() {
    if (shown())
        PopBoxes::StoreWhole(*breedtime, Popsubs::WholeParameter::BreedMonth,
                             Popsubs::BreedMonth(c));
}

void Fishhabe::SetHabFlag_Click() {
    if (shown())
        Popsubs::HabOnlyFlag(c) = SetHabFlag->Value() == 1 ? basic::True : basic::False;
}

void Fishhabe::ex_Click() { Unload(); }
