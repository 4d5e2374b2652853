// The downstream profiles: every simulated reach's value of the month drawn over the reach's
// river miles, for each series and, when results are overlaid, for both run slots.
#include "display/Profiles.h"

#include "display/Graphs.h"
#include "display/VectorMap.h"
#include "platform/ui/ui_host.h"
#include "shell/Main.h"

#include <array>
#include <cmath>
#include <memory>

namespace Profiles {

namespace {

std::array<std::unique_ptr<ui::Chart>, 6>& charts() {
    static std::array<std::unique_ptr<ui::Chart>, 6> c;
    return c;
}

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

void fill(int slot, Integer g, Integer t) {
    ui::Chart& ch = Profile(slot);
    ch.ClearAll();
    auto counts = ReachPointCounts();
    float max = 0;
    int n = 0;
    for (int r = 0; r <= Main::RunSlot; ++r) {
        for (int s = 1; s <= Main::NSets(g); ++s) {
            int l = Main::FirstReach;
            for (int p : counts) {
                float v = VectorMap::StoredValue(Integer(r), g, Integer(s), Integer(l), t);
                for (int j = 0; j < p; ++j)
                    ch.AppendValue(n, v);
                max = VectorMap::MaxSingle(v, max);
                ch.AppendValue(n, 0);
                ++l;
            }
            ++n;
        }
    }
    if (Main::YMax(2, slot) != 0)
        ch.RedrawAtScale();
    else {
        ch.SetYMax(max);
        ch.Draw();
    }
}

} // namespace

ui::Chart& Profile(int slot) {
    if (slot < 1 || slot > 6)
        basic::raise(basic::ErrSubscript, "profile slot " + std::to_string(slot));
    auto& c = charts()[slot - 1];
    if (!c) {
        c = std::make_unique<ui::Chart>();
        c->Index = slot;
    }
    return *c;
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
        ch.SetCaption(Graphs::FullCaption(g));
        int n = (Main::RunSlot + 1) * Main::NSets(g);
        ch.SetSeriesCount(n);
        for (int k = 1; k <= n; ++k) {
            if (k <= Main::NSets(g))
                ch.SetSeriesStyle(ui::Color(setColor(k)), ui::Color(setColor(k)), 1, 0, k - 1);
            else
                ch.SetSeriesStyle(ui::RGB(0, 0, 0), ui::Color(setColor(k)), n - k, 0, k - 1);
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
    for (int i = 1; i <= 6; ++i) {
        Integer g = Main::ProfileSel(i);
        if (!validGraph(g))
            continue;
        Integer type = Main::GraphStep(g);
        if (type >= 1 && type <= 3 && Main::StepFlags(type))
            fill(i, g, Main::CumMonth);
    }
}

void RedrawProfiles() {
    if (!Main::VisForms(3))
        return;
    for (int i = 1; i <= 6; ++i) {
        Integer g = Main::ProfileSel(i);
        if (!validGraph(g))
            continue;
        Integer type = Main::GraphStep(g);
        if (type == 1 || type == 2)
            fill(i, g, Main::CumMonth);
        else if (type == 3)
            fill(i, g, Integer(Main::YearsDone * 12 + 1));
    }
}

} // namespace Profiles
