// The riparian vegetation of each reach by stage slice and type: its yearly growth under
// competition with what it supplies to the river, the damage and dryness of each month's
// flows, the run-start state, and the vegetation panel of the reach-by-depth window.
#include "biology/Production.h"

#include "display/reach_depth.h"
#include "physical/Physical.h"
#include "physical/morph.h"
#include "shell/Main.h"

#include <algorithm>
#include <cmath>

namespace Production {

using basic::Bnd;

namespace {
constexpr float MaxVegDamage = 32000;
} // namespace

float VegTolerance(Integer type, float waterIndex) {
    return waterIndex >= VegWmin(type) && waterIndex <= VegWmax(type) ? 1.0f : 0.95f;
}

void ResetVegetation() {
    const int first = Main::FirstReach, last = Main::LastReach, n = Physical::NSlices;
    SliceWaterIndex.ReDim(Bnd(first, last), Bnd(0, n));
    for (int r = first; r <= last; ++r)
        for (int s = 1; s <= n; ++s) {
            // Every type starts from the least cover, so each run starts from the same state
            // whatever the number of types.
            for (int t = 1; t <= MaxVegTypes; ++t) {
                VegCover(r, s, t) = MinVegCover;
                VegDamage(r, s, t) = 0;
            }
            SliceWaterIndex(r, s) = s > 27 ? static_cast<float>(s - 30) : 0.0f;
        }
}

void StepVegetationYear(Integer& /*year*/) {
    // Types 1 to 3 are always there for graph 22 and the animals' riparian cover.
    VegCoverReach.ReDim(Bnd(1, Main::NReaches), Bnd(1, std::max<int>(3, NVegTypes)));
    const int n = Physical::NSlices;
    for (int r = Main::FirstReach; r <= Main::LastReach; ++r) {
        TerrInsects(r) = 0;
        TerrDetritus(r) = 0;
        float total = 1e-6f;
        for (int s = 1; s <= n; ++s)
            for (int t = 1; t <= NVegTypes; ++t) {
                // The covers as they stand: types before t already carry this year's value.
                float sum = 0;
                for (int k = 1; k <= NVegTypes; ++k)
                    sum += VegCompetition(t, k) * VegCover(r, s, k);
                float& cover = VegCover(r, s, t);
                cover = ((1 - sum) * VegGrowth(t) + 1) * cover;
                if (cover < MinVegCover)
                    cover = MinVegCover;
                float area = 0;
                for (int c = 1; c <= 5; ++c)
                    if (VegSubstrateOK(t, c) != basic::False)
                        area += morph::SliceSubstrate(r, s, c) * Physical::SliceArea(r, s);
                const float excess = std::max(0.0f, cover - MinVegCover);
                VegCoverReach(r, t) += area * excess;
                TerrInsects(r) += VegBugProd(t) * excess * area;
                TerrDetritus(r) += VegDetrProd(t) * excess * area;
                total += area;
            }
        TerrInsects(r) /= total;
        TerrDetritus(r) /= total;
    }
}

void FloodVegetation(Integer& reach, Integer& slice, float& depth, float& /*share*/) {
    const int r = reach, s = slice;
    const float h = depth;
    float& index = SliceWaterIndex(r, s);
    if (h > 0) {
        index *= 0.5f;
        for (int t = 1; t <= NVegTypes; ++t) {
            float& damage = VegDamage(r, s, t);
            damage = std::min(MaxVegDamage, damage + VegDkill(t) * h);
            // The damage class stays within the mortality table.
            const int d =
                std::clamp<int>(basic::CInt(damage), 0, std::max<int>(0, NVegMortPoints));
            VegCover(r, s, t) *= 1 - VegMortCurve(t, d);
        }
    } else {
        for (int t = 1; t <= NVegTypes; ++t)
            VegDamage(r, s, t) = 0;
        index = 0.5f * index - 0.5f * h;
    }
    for (int t = 1; t <= NVegTypes; ++t)
        VegCover(r, s, t) *= VegTolerance(static_cast<Integer>(t), index);
}

void DrawVegetationProfile() {
    if (Main::CXProfile(2) == 0)
        return;
    ui::Picture& pic = ReachDepth::DR(2);
    if (pic.widthPx() <= 0 || pic.heightPx() <= 0)
        return;
    // With no type chosen the list index is -1 and type 0, which never grows, is drawn.
    const int t = std::clamp(ReachDepth::VegTypeIndex + 1, 0, MaxVegTypes);
    const int first = Main::FirstReach, last = Main::LastReach, n = Physical::NSlices;
    pic.Cls();
    if (last < first || !VegCover.IsDimensioned())
        return;
    pic.Scale(Main::ReachMiles(first).StartRM, n, Main::ReachMiles(last).EndRM, 1);
    for (int i = first; i <= last; ++i) {
        const float x0 = Main::ReachMiles(i).StartRM, x1 = x0 + Main::ReachLength(i);
        for (int j = 1; j <= n; ++j) {
            float c = std::floor(VegCover(i, j, t) * 24);
            if (!(c >= 2))
                c = 0;
            pic.BoxFilled(x0, j, x1, j + 1, ReachDepth::RampColor(int(std::min(25.0f, c))));
        }
        for (int z = 1; z <= 3; ++z) {
            const float y = Physical::IndSlice(i, z);
            pic.Line(x0, y, x1, y, pic.ForeColor);
        }
    }
    pic.Refresh();
}

} // namespace Production
