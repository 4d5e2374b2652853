/*
 * Turns a drawn, entered or loaded monthly series into the month tables that a run reads. The
 * mouse calls go press, move, release: DrawPress notes the bar, DrawMove writes heights into the
 * series and repaints, DrawRelease ends the stroke. LoadRepeatYear instead fills a one-year series
 * from twelve months of the 600-month tables. CommitHydrograph checks the settings and the
 * relative pattern before it stores anything, then spreads the series over the release, tributary
 * flow and sediment tables. Months count from 1 in the tables and bars from 0 on the plot.
 */
#include "physical/Physical_hydrograph.h"

#include "physical/morph.h"
#include "physical/morph_loaders.h"
#include "physical/Physical.h"
#include "physical/Physical_hydroinputs.h"
#include "physical/Sediment_parfile.h"
#include "platform/ui/ui_host.h"
#include "state/Main_state.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <utility>

namespace Physical {

namespace {

// The power is taken in double and rounded once. A flow of 0 gives 0, but a negative flow under
// these fractional exponents gives NaN, so callers must pass 0 or more.
float curve(double coefficient, double exponent, float flow) {
    return static_cast<float>(coefficient * std::pow(static_cast<double>(flow), exponent));
}

const ui::Color Red = ui::RGB(255, 0, 0);

// The row of UserMonSeq that series s fills, as the physical parameter file numbers its
// pattern rows: the dam 0, the tributaries 1 on.
inputs::At patternRow(int s, int month) {
    return {s - 1, 0, month};
}

// What the physical parameter file's reader says of `v` for `variable`, as a sentence, or "".
std::string parameterRefusal(const void* variable, const inputs::At& at, double v) {
    std::string why = inputs::editRefusal(Sediment::PhysicalParameterFile(), variable, at, v);
    if (!why.empty())
        why[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(why[0])));
    return why;
}

// The month bar under the pointer, 0 for January's; positions beyond the plot's ends stand one
// bar outside it, so that they change no month.
int barUnder(double x) {
    // Clamping comes before the cast, so a far-off pointer cannot overflow the int: x 3.7 gives
    // bar 3 (April), x 500 gives 12.
    return static_cast<int>(std::floor(std::clamp(x, -1.0, 12.0)));
}

} // namespace

// January's entry stands for the whole row here: the month meant for the value plays no part in
// the answer.
std::string PatternValueRefusal(int s, double v) {
    return parameterRefusal(&Sediment::UserMonSeq, patternRow(s, 1), v);
}

float Vetrased(float flow, const std::string& kind) {
    return kind == "sand" ? curve(2698.303, 0.74076, flow) : curve(1701.6998, 0.80988, flow);
}

float KSRsed(float flow, int month, const std::string& kind) {
    if (kind == "sand")
        return curve(454.16308, 0.46844, flow);
    // July and October both belong to the first curve; this split applies to the fines alone.
    return month >= 7 && month <= 10 ? curve(30308.8537, 0.14095, flow)
                                     : curve(5260.87555, 0.30898, flow);
}

int SeriesMonths(const HydrographSeries& h, int s) { return h.seqType[s] == 1 ? 600 : 12; }

// Only the first twelve months are summed, even for a 600-month series. CommitHydrograph divides
// by this sum when it scales a relative pattern.
float SeriesYearVolume(const HydrographSeries& h, int s) {
    float sum = 0;
    for (int i = 1; i <= 12; ++i)
        sum += h.values(s, i);
    return sum;
}

void PlotSeries(ui::Picture& plot, const HydrographSeries& h, int s) {
    const int n = SeriesMonths(h, s);
    const double top = static_cast<double>(h.yMax[s]);
    // The scale has the Y maximum at the upper edge and 0 at the lower, so heights grow upwards;
    // bar i covers i - 1 to i.
    plot.Scale(0, top, n, 0);
    plot.Cls();
    for (int i = 1; i <= n; ++i)
        plot.BoxFilled(i - 1, 0, i, std::min(static_cast<double>(h.values(s, i)), top), Red);
    if (n == 12)
        for (int i = 1; i <= 12; ++i)
            plot.Line(i, 0, i, top / 10, ui::RGB(0, 0, 0));
    plot.Refresh();
}

// Nothing is painted or changed at the press itself; the first DrawMove sets the pressed bar,
// since its range starts at lastX.
void DrawPress(HydrographSeries& h, double x) {
    h.drawing = true;
    h.lastX = barUnder(x);
}

bool DrawMove(HydrographSeries& h, ui::Picture& plot, double x, double y) {
    if (!h.drawing || !std::isfinite(x) || !std::isfinite(y))
        return false;
    const int s = h.current;
    const double top = static_cast<double>(h.yMax[s]);
    const int xm = barUnder(x);
    float v = static_cast<float>(std::max(y, 0.0));
    if (h.seqType[s] == 2) {
        // A type 2 pattern is also written to UserMonSeq, so its heights must stay within the
        // range that the parameter file's reader accepts. Other types are only kept from going
        // below 0.
        const inputs::Domain d = inputs::domainOf(
            inputs::describedValueOf(Sediment::PhysicalParameterFile(), &Sediment::UserMonSeq,
                                     patternRow(s, 1), "monthly pattern"));
        v = static_cast<float>(std::clamp(static_cast<double>(v), d.lo, d.hi));
    }
    // Every bar from the one last drawn to the one under the pointer, both whole, takes the
    // height: a drag that stays inside one month's bar sets that month.
    const int step = xm < h.lastX ? -1 : 1;
    bool changed = false;
    // Bars skipped by a fast pointer are filled too: from lastX 5 to xm 2 the loop sets bars 5, 4,
    // 3 and 2, which are months 6 down to 3. Bars -1 and 12 lie off the plot and are passed over.
    for (int k = h.lastX;; k += step) {
        if (k >= 0 && k < 12) {
            h.values(s, k + 1) = v;
            if (h.seqType[s] == 2)
                Sediment::UserMonSeq(s, k + 1) = v;
            changed = true;
        }
        if (k == xm)
            break;
    }
    // The right edge is one past the higher bar, so bars 2 to 5 are repainted from x 2 to x 6. The
    // strip is cleared to its full height first, or a lowered bar would leave its old top
    // standing.
    const int from = std::min(h.lastX, xm), to = std::max(h.lastX, xm) + 1;
    plot.BoxFilled(from, 0, to, top, plot.BackColor);
    plot.BoxFilled(from, v, to, -top, Red);
    // Clearing the strip wiped its month ticks, so they are drawn again.
    for (int i = 0; i <= 12; ++i)
        plot.Line(i, 0, i, top / 10, ui::RGB(0, 0, 0));
    h.lastX = xm;
    plot.Refresh();
    return changed;
}

void DrawRelease(HydrographSeries& h) { h.drawing = false; }

// Year 48 gives record month 1 and year 97 gives 589, the last January with a full year inside the
// 600 months.
int RepeatYearJanuary(int year) { return year * 12 - 575; }

// Series 2 is tributary 1 and series 3 is tributary 2; the dam, series 1, has no tributary reach
// and gives 0.
int SeriesReach(int s) {
    const int k = s - 1;
    if (k < 1 || k > morph::NTribs || !morph::TribReach.InRange({k}))
        return 0;
    return morph::TribReach(k);
}

bool LoadRepeatYear(HydrographSeries& h, int s) {
    // Repeat years outside 48 to 97 are turned down before any sheet is read.
    const int a = RepeatYearJanuary(h.repYear[s]);
    if (a < 1 || a + 11 > 600)
        return false;
    if (s == 1) {
        // A successful read replaces RelVol with the sheet's record, so the copied months are
        // recorded ones and not those of a pattern committed earlier.
        if (!ReadReleaseRecord("riverware.xls", Main::HydSheet, TraceNo))
            return false;
        for (int i = 0; i < 12; ++i)
            h.values(1, i + 1) = RelVol(a + i);
        return true;
    }
    const int r = SeriesReach(s);
    if (r == 0 || !morph::ReadTribInflows("physical.xls", "TribFlow$"))
        return false;
    for (int i = 0; i < 12; ++i)
        h.values(s, i + 1) = morph::TribFlow(r, a + i);
    return true;
}

bool CommitHydrograph(const HydrographSeries& h, const HydrographSettings& set) {
    // Each setting is paired with the address of the variable it will go to, by which the
    // parameter file finds the rule to check it against.
    const std::pair<const void*, float> settings[] = {
        {&Sediment::MaxRelSeasonAdjust, set.maxRelSeasonAdjust},
        {&Sediment::MVDSSConc, set.mvdSSConc},
        {&Sediment::PreMVDPropSand, set.preMVDPropSand},
        {&Sediment::PostMVDPropSand, set.postMVDPropSand}};
    for (const auto& [variable, v] : settings)
        if (const std::string why = parameterRefusal(variable, {}, v); !why.empty()) {
            ui::MsgBox(why + ".\nThe hydrograph and the sediment settings are unchanged.");
            return false;
        }
    const float yearSum = SeriesYearVolume(h, 1);
    const bool damPattern = h.seqType[1] != 1;
    // Only a relative pattern is divided by its year's sum, so an absolute pattern of zeros may
    // pass.
    if (damPattern && set.relative && yearSum == 0) {
        ui::MsgBox("The relative monthly release pattern sums to 0 over the year, so it cannot be "
                   "scaled to the annual volumes. Draw or enter a pattern with some volume, or "
                   "clear \"Relative pattern in monthly release volumes\".");
        return false;
    }
    Sediment::MaxRelSeasonAdjust = set.maxRelSeasonAdjust;
    Sediment::RelativeSeasonal = set.relative ? basic::True : basic::False;
    // Relative scaling needs the sheet's own annual volumes, and the record type needs its months.
    // An absolute pattern overwrites all 600 months, so it needs no read.
    if (!damPattern || set.relative)
        ReadReleaseRecord("riverware.xls", Main::HydSheet, TraceNo);
    if (damPattern) {
        // The setting counts millions, while the annual volumes are in single units.
        const float limit = set.maxRelSeasonAdjust * 1000000.0f;
        for (int j = 1; j <= 600; ++j) {
            const int m = (j - 1) % 12 + 1, y = 48 + (j - 1) / 12;
            // A relative pattern shares out the year's recorded volume: 8,000,000 with a month of
            // 2 in a sum of 16 gives 1,000,000. Years above the limit keep their recorded months.
            if (!set.relative)
                RelVol(j) = h.values(1, m);
            else if (AnnRelVol(y) <= limit)
                RelVol(j) = AnnRelVol(y) * h.values(1, m) / yearSum;
        }
    }
    for (int i = 2; i <= 3; ++i) {
        const int r = SeriesReach(i);
        if (r == 0)
            continue; // no such tributary in the tributary sheet
        const int type = h.seqType[i];
        const int a = RepeatYearJanuary(h.repYear[i]);
        for (int j = 1; j <= 600; ++j) {
            const int m = (j - 1) % 12 + 1;
            if (type == 1) {
                morph::TribFlow(r, j) = morph::TribFlowOrig(r, j);
                continue;
            }
            // Negative flows are raised to 0 before the rating curves, which would turn them into
            // NaN.
            const float q = std::max(h.values(i, m), 0.0f);
            morph::TribFlow(r, j) = q;
            if (type == 2) {
                const float sand = i == 2 ? Vetrased(q, "sand") : KSRsed(q, m, "sand");
                const float fines = i == 2 ? Vetrased(q, "fines") : KSRsed(q, m, "fines");
                // The curves give mg/L; the division brings them to the unit of the concentration
                // table, where class 1 is sand and class 2 fines.
                morph::TribSedConc(1, r, j) = sand / morph::MgLPerGFt3;
                morph::TribSedConc(2, r, j) = fines / morph::MgLPerGFt3;
            } else if (a >= 1 && a + 11 <= 600) {
                // Each year takes the repeat year's concentration for the same calendar month:
                // with a = 589, March (m = 3) reads record month 591.
                for (int c = 1; c <= 2; ++c)
                    morph::TribSedConc(c, r, j) = morph::TribSedConcOrig(c, r, a + m - 1);
            }
        }
    }
    // The running sums down the reaches must follow both tributaries' new flows, because the month
    // step reads the sums and not the single inflows.
    morph::SumTribInflows(600);
    Sediment::HistMVDSSConc = set.histMVDSSConc ? basic::True : basic::False;
    Sediment::MVDSSConc = set.mvdSSConc;
    Sediment::PreMVDPropSand = set.preMVDPropSand;
    Sediment::PostMVDPropSand = set.postMVDPropSand;
    return true;
}

} // namespace Physical
