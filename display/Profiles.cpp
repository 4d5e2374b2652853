// The downstream profiles: every simulated reach's value of the month drawn over the reach's
// river miles, for each series and, when results are overlaid, for both run slots.
#include "display/Profiles.h"

#include "display/Graphs.h"
#include "display/VectorMap.h"
#include "platform/ui/ui_host.h"
#include "state/Main_state.h"
#include "state/Profiles_state.h"

#include <cmath>
#include <vector>

namespace Profiles {

namespace {

// The six profile slots; the profiles window binds its widgets to them. What was drawn is gone
// on a fresh start.
ui::Chart ProfileCharts[6];
KESTRAVA_CONTENTS(ProfileCharts);

bool hasRiver() {
    return Main::NReaches >= 1 && Main::FirstReach >= 1 && Main::LastReach >= Main::FirstReach &&
           Main::LastReach <= Main::NReaches && Main::ReachMiles.IsDimensioned();
}

float firstMile() { return Main::ReachMiles(Main::FirstReach).StartRM; }
float riverSpan() {
    return std::fabs(Main::ReachMiles(Main::LastReach).EndRM - firstMile());
}

bool validGraph(Integer g) { return g >= 1 && g <= Main::NGraphs; }

basic::Long setColor(int k) {
    const auto& c = Main::SetColors;
    if (c.IsDimensioned() && k >= c.LBound() && k <= c.UBound())
        return c(k);
    return 0;
}

// A series' line and marker style numbers.
struct Pen {
    int line, marker;
};

// The overlaid run is drawn in black over the earlier run's solid coloured lines: broken, so
// that the earlier lines stay in view through its gaps where both runs agree, and each of its
// series in a pen of its own (dashes, dots, dash-dots; from the fourth series on with markers
// in the series' second colour as well), so that a minimum is told from its maximum.
Pen overlaidPen(int s) {
    static const int lines[] = {ui::chLineDash, ui::chLineDot, ui::chLineDashDot};
    const int round = (s - 1) / 3;
    return {lines[(s - 1) % 3], round == 0 ? int(ui::chMarkNone) : int(ui::chMarkDot) + round - 1};
}

void layOut(const ProfileDrawing& d, ui::Chart& ch) {
    if (d.setsMax)
        ch.SetYMax(d.laterMax);
    ch.ClearAll();
    const std::size_t reaches = d.counts.size();
    for (int n = 0; n < d.series; ++n)
        for (std::size_t l = 0; l < reaches; ++l) {
            const float v = d.values[n * reaches + l];
            for (int j = 0; j < d.counts[l]; ++j)
                ch.AppendValue(n, v);
            ch.AppendValue(n, 0);
        }
    if (d.atScale)
        ch.RedrawAtScale();
    else {
        ch.SetYMax(d.max);
        ch.Draw();
    }
}

ui::Chart& chartOf(int slot) {
    if (slot < 1 || slot > 6)
        basic::raise(basic::ErrSubscript, "profile slot " + std::to_string(slot));
    ui::Chart& c = ProfileCharts[slot - 1];
    if (!c.Settle) {
        c.Index = slot;
        c.Settle = [slot] { Profile(slot); };
    }
    return c;
}

// Draws the profile of graph g at month slot t over the reaches' point counts; a month step's
// drawing (`deferred`) waits until the chart is looked at: a window's repaint or Profile.
void fill(int slot, Integer g, Integer t, bool deferred, const std::vector<int>& counts) {
    ui::Chart& ch = chartOf(slot);
    auto& later = PendingDrawing(slot);
    ProfileDrawing d;
    // A month's drawing that replaces one left unlaid takes over its buffers rather than
    // allocating its own each month.
    if (later) {
        d.counts.swap(later->counts);
        d.values.swap(later->values);
        d.values.clear();
    }
    d.counts.assign(counts.begin(), counts.end());
    for (int r = 0; r <= Main::RunSlot; ++r) {
        for (int s = 1; s <= Main::NSets(g); ++s) {
            int l = Main::FirstReach;
            for (std::size_t p = 0; p < d.counts.size(); ++p) {
                const float v =
                    VectorMap::StoredValue(Integer(r), g, Integer(s), Integer(l), t);
                d.values.push_back(v);
                d.max = VectorMap::MaxSingle(v, d.max);
                ++l;
            }
            ++d.series;
        }
    }
    d.atScale = Main::YMax(2, slot) != 0;
    if (!deferred) {
        later.reset();
        layOut(d, ch);
        return;
    }
    // This drawing replaces the one left unlaid; the Y maximum that one set stays set when
    // this one draws at the Y range as set.
    if (later && d.atScale) {
        d.setsMax = later->setsMax || !later->atScale;
        d.laterMax = later->atScale ? later->laterMax : later->max;
    }
    later = std::move(d);
    // A shown profile is laid out when its window next repaints.
    ch.DrawingWaits();
}

} // namespace

ui::Chart& Profile(int slot) {
    ui::Chart& ch = chartOf(slot);
    if (auto& later = PendingDrawing(slot)) {
        const ProfileDrawing d = std::move(*later);
        later.reset();
        layOut(d, ch);
    }
    return ch;
}

std::vector<int> ReachPointCounts() {
    std::vector<int> counts;
    if (!hasRiver())
        return counts;
    float x0 = firstMile();
    int cursor = 0;
    for (int l = Main::FirstReach; l <= Main::LastReach; ++l) {
        int end = int(std::lround(Main::ReachMiles(l).EndRM - x0));
        int p = std::max(1, end - cursor - 1);
        counts.push_back(p);
        cursor += p + 1;
    }
    return counts;
}

int ProfileXCount() {
    if (!hasRiver())
        return 1;
    int total = 0;
    for (int p : ReachPointCounts())
        total += p + 1;
    return std::max(total, int(std::lround(riverSpan())));
}

void FormatProfiles() {
    int x = ProfileXCount();
    for (int i = 1; i <= 6; ++i) {
        Integer g = Main::ProfileSel(i);
        if (!validGraph(g))
            continue;
        ui::Chart& ch = Profile(i);
        ch.SetAxisColor(ui::RGB(0, 0, 0));
        ch.SetBackColor(Profile(1).BackColor());
        ch.SetAutoScale(true);
        ch.SetXCount(x);
        ch.SetXLabelCount(5);
        if (Main::YMax(2, i) != 0) {
            ch.SetYMax(Main::YMax(2, i));
            ch.SetAutoScale(false);
        } else {
            ch.SetYMax(0.001);
        }
        ch.SetYMin(Main::YMin(2, i));
        ch.SetCaptionParts(Graphs::CaptionParts(g));
        int n = (Main::RunSlot + 1) * Main::NSets(g);
        ch.SetSeriesCount(n);
        for (int k = 1; k <= n; ++k) {
            if (k <= Main::NSets(g)) {
                ch.SetSeriesStyle(ui::Color(setColor(k)), ui::Color(setColor(k)), 1, 0, k - 1);
            } else {
                const Pen pen = overlaidPen(k - Main::NSets(g));
                ch.SetSeriesStyle(ui::RGB(0, 0, 0), ui::Color(setColor(k)), pen.line, pen.marker,
                                  k - 1);
            }
        }
    }
    SetProfileAxis();
}

void SetProfileAxis() {
    if (!hasRiver())
        return;
    float x0 = firstMile();
    // Labels stand at their divisions of the x positions, one position per mile.
    int divisions1 = std::max(1, Profile(1).XLabelCount());
    double step = double(ProfileXCount()) / divisions1;
    for (int i = 1; i <= 6; ++i) {
        if (!validGraph(Main::ProfileSel(i)))
            continue;
        ui::Chart& ch = Profile(i);
        for (int d = 1; d <= ch.XLabelCount(); ++d)
            ch.SetXLabel(d, basic::Str(basic::CLng(x0 + d * step)));
    }
}

void UpdateProfiles(Integer&, Integer&) {
    if (!Main::VisForms(3))
        return;
    const std::vector<int> counts = ReachPointCounts();
    for (int i = 1; i <= 6; ++i) {
        Integer g = Main::ProfileSel(i);
        if (!validGraph(g))
            continue;
        Integer type = Main::GraphStep(g);
        if (type >= 1 && type <= 3 && Main::StepFlags(type))
            fill(i, g, Main::CumMonth, true, counts);
    }
}

void RedrawProfiles() {
    if (!Main::VisForms(3))
        return;
    const std::vector<int> counts = ReachPointCounts();
    for (int i = 1; i <= 6; ++i) {
        Integer g = Main::ProfileSel(i);
        if (!validGraph(g))
            continue;
        // Before a run has stored its first month there is no river to draw: the profile stays
        // empty on the axis it was formatted with, as at start-up, rather than a line at 0.
        if (Main::CumMonth < 1) {
            PendingDrawing(i).reset();
            ui::Chart& ch = chartOf(i);
            ch.ClearAll();
            ch.Refresh();
            continue;
        }
        Integer type = Main::GraphStep(g);
        if (type == 1 || type == 2)
            fill(i, g, Main::CumMonth, false, counts);
        else if (type == 3)
            fill(i, g, Integer(Main::YearsDone * 12 + 1), false, counts);
    }
}

} // namespace Profiles
