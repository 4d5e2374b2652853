// The time-series graphs of the index reach: six chart slots formatted from the catalogue, fed
// one point a month or a year, restarted when the time window is full, and rebuilt from the
// results store when the reach or the graphics selection changes.
#include "display/Graphs.h"
#include "platform/inputs/input_report.h"

#include "platform/ui/ui_color.h"
#include "state/Main_state.h"

#include <algorithm>

namespace Graphs {

using namespace Main;

ui::Chart Charts[6];
// The series and axes drawn are gone on a fresh start; the graphs window stays bound.
KESTRAVA_CONTENTS(Charts);

namespace {

ui::Chart& chart(int slot) {
    return Charts[slot - 1];
}

// A series' line and marker style numbers.
struct Pen {
    int line, marker;
};

// How the first run slot draws series s of graph g: the observations as square markers, the
// model's series in the catalogue's styles.
Pen seriesPen(Integer g, int s) {
    if (IsObservedSeries(g, Integer(s)))
        return {ui::chLineNone, ui::chMarkSquare};
    return {GraphStyleB(g), GraphStyleA(g)};
}

// The run overlaid on an earlier one is told from it at any density of months: a line the
// earlier run draws is dashed here (dash-dotted beside a dashed one), with markers along it;
// the series the earlier run draws as markers only take markers of another shape.
Pen overlaidPen(Pen earlier, int marker) {
    if (earlier.line == ui::chLineNone)
        return {ui::chLineNone,
                earlier.marker == ui::chMarkSquare ? ui::chMarkDiamond : ui::chMarkSquare};
    return {earlier.line == ui::chLineDash ? ui::chLineDashDot : ui::chLineDash, marker};
}

// A slot shows a graph when it names one the catalogue has.
Integer shownGraph(int slot) {
    const Integer g = TSGraph(slot);
    return (g >= 1 && g <= NGraphs) ? g : Integer(0);
}

} // namespace

void InitGraphs() {
    try {
        LoadGraphFile(GraphLegFile);
        // Series beyond the five fixed colours (a graph of up to MaxSets series, and the
        // overlaid run's) cycle through distinct colours of the basic palette.
        static const int further[] = {8, 3, 6, 5, 2, 4, 1};
        for (int k = 6; k <= SetColors.UBound(); ++k)
            SetColors(k) = ui::QBColor(further[(k - 6) % 7]);
        const basic::Long fixed[] = {ui::RGB(255, 0, 0), ui::RGB(0, 0, 255), ui::RGB(0, 255, 0),
                                     ui::RGB(255, 0, 255), ui::RGB(255, 255, 0)};
        for (int k = 1; k <= 5 && k <= SetColors.UBound(); ++k)
            SetColors(k) = fixed[k - 1];
        FormatGraphs();
        SetTimeAxis();
    } catch (const inputs::Refused&) {
        // The catalogue reader has said what was wrong; the graphs stay unformatted.
    }
}

void FormatGraphs() {
    for (int i = 1; i <= 6; ++i) {
        const Integer g = shownGraph(i);
        if (!g)
            continue;
        ui::Chart& c = chart(i);
        c.SetAxisColor(ui::RGB(0, 0, 0));
        c.SetBackColor(Charts[0].BackColor());
        c.SetAutoScale(true);
        if (YMax(1, i) != 0) {
            c.SetYMax(YMax(1, i));
            c.SetAutoScale(false);
        } else {
            c.SetYMax(0.001);
        }
        c.SetYMin(YMin(1, i));
        c.SetCaptionParts(CaptionParts(g));
        const int sets = NSets(g);
        const int n = sets * (RunSlot + 1);
        c.SetSeriesCount(n);
        int overlayMarker = ui::chMarkSquare;
        for (int k = 1; k <= n; ++k) {
            const int s = k <= sets ? k : k - sets;
            const basic::Long col = SetColors(s);
            const Pen earlier = seriesPen(g, s);
            if (k <= sets) {
                c.SetSeriesStyle(col, col, earlier.line, earlier.marker, k - 1);
            } else {
                const Pen over = overlaidPen(earlier, overlayMarker);
                c.SetSeriesStyle(col, col, over.line, over.marker, k - 1);
                if (s == sets)
                    ++overlayMarker;
            }
        }
    }
}

void ClearGraphs() {
    for (auto& c : Charts) {
        c.ClearAll();
        c.Refresh();
    }
}

void SetTimeAxis() {
    if (TimeWindow < 1)
        return; // refused where it is typed or read; nothing to divide the axis by
    int n = 1;
    for (int k = 15; k >= 1; --k)
        if (TimeWindow % k == 0) {
            n = k;
            break;
        }
    n = std::min<int>(n, TimeWindow);
    const int c = TimeWindow / n;
    // An overlaid earlier run that began in another year: its years, at the same month of its
    // run, go in a second label row, as far as it ran.
    const int earlier = RunSlot == 1 ? 0 : -1;
    const bool twoRows = earlier == 0 && SlotMonths(0) > 0 && SlotStartYear(0) != StartYear;
    const int earlierShift = twoRows ? SlotStartYear(0) - StartYear : 0;
    const int earlierLast = twoRows ? SlotStartYear(0) + (SlotMonths(0) + 11) / 12 : 0;
    for (int i = 1; i <= 6; ++i) {
        ui::Chart& ch = chart(i);
        ch.SetXLabelCount(n);
        ch.ClearXSubLabels();
        const Integer g = shownGraph(i);
        if (!g)
            continue;
        const bool annual = GraphStep(g) == 3;
        if (GraphStep(g) == 2)
            ch.SetXCount(12 * TimeWindow);
        if (annual) {
            ch.SetXCount(TimeWindow + c);
            ch.SetXLabelCount(n + 1);
        }
        int h;
        if (YearsDone + 1 < TimeWindow)
            h = StartYear;
        else {
            h = CurYear == NYears + 48 ? CurYear - TimeWindow : CurYear + 1;
            if (annual)
                --h;
        }
        for (int j = 0; j <= n; ++j) {
            const int year = h + j * c;
            ch.SetXLabel(j, std::to_string(year >= 100 ? year - 100 : year));
            const int other = year + earlierShift;
            if (twoRows && other <= earlierLast)
                ch.SetXSubLabel(j, std::to_string(other >= 100 ? other - 100 : other));
        }
    }
}

void UpdateGraphs(Integer& year, Integer& month) {
    if (!VisForms(1))
        return;
    if (month == 12 && TimeWindow >= 1 && year % TimeWindow == 0 && CumMonth != 12 * NYears) {
        ClearGraphs();
        SetTimeAxis();
    }
    if (NGraphs < 1 || IndexReach < 1 || IndexReach > NReaches || CumMonth < 1)
        return;
    for (int i = 1; i <= 6; ++i) {
        const Integer g = shownGraph(i);
        if (!g)
            continue;
        const bool due = (GraphStep(g) == 2 && StepFlags(2)) || (GraphStep(g) == 3 && StepFlags(3));
        if (!due)
            continue;
        ui::Chart& c = chart(i);
        int n = 0;
        for (int r = 0; r <= RunSlot; ++r) {
            // A run slot is read only as far as its own run stored.
            const bool stored = CumMonth <= SlotMonths(r);
            for (int s = 1; s <= NSets(g); ++s, ++n)
                if (stored)
                    c.AppendValue(n, Results(r, g, s, IndexReach, CumMonth));
            c.Draw();
        }
    }
}

void ReplayGraphs() {
    // The replay walks the clock through the stored months; the run's own clock (or the idle
    // clock before any run) is put back afterwards.
    const Integer saved[] = {CumMonth, HydMonth, HydYear, RunHydMonth, YearsDone, CurYear};
    const Integer flags[] = {StepFlags(1), StepFlags(2), StepFlags(3)};
    const int stored = CumMonth;
    const int years = stored / 12;
    const int rest = stored - 12 * years;
    // Between runs the panel's start year may have been retyped: the axis keeps the years of
    // the run the store holds.
    const Integer typedStart = StartYear;
    if (RunInProgress == basic::False && SlotMonths(RunSlot) > 0)
        StartYear = SlotStartYear(RunSlot);

    SetSimDate(1, 1);
    CurYear = StartYear;
    ClearGraphs();
    FormatGraphs();
    SetTimeAxis();
    for (Integer y = 1; y <= years; ++y) {
        for (Integer m = 1; m <= 12; ++m) {
            SetSimDate(y, m);
            UpdateGraphs(y, m);
        }
        StepFlags(3) = basic::True;
        StepFlags(2) = basic::False;
        Integer yearEnd = 13;
        UpdateGraphs(y, yearEnd);
        ++CurYear;
    }
    for (Integer m = 1; m <= rest; ++m) {
        Integer y = Integer(years + 1);
        SetSimDate(y, m);
        UpdateGraphs(y, m);
    }

    CumMonth = saved[0];
    HydMonth = saved[1];
    HydYear = saved[2];
    RunHydMonth = saved[3];
    YearsDone = saved[4];
    CurYear = saved[5];
    StartYear = typedStart;
    for (int k = 1; k <= 3; ++k)
        StepFlags(k) = flags[k - 1];
    // The clock is back where it was, so the run-control panel already shows it: writing the
    // unfinished year's months there would blank the month after a run of whole years, and
    // show the year after the last one run.
}

} // namespace Graphs
