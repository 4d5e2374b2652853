// The riparian vegetation of each reach by stage slice and type: its yearly growth under
// competition with what it supplies to the river, the damage and dryness of each month's
// flows, the run-start state, and the vegetation panel of the reach-by-depth window.
#include "biology/Production.h"

#include "physical/morph.h"
#include "physical/Physical.h"
#include "state/Main_state.h"
#include "state/ProfShow_panels.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace Production {

namespace {
constexpr float MaxVegDamage = 32000;

// A type keeps its cover within the range of water levels it tolerates and loses a twentieth
// of it outside (taken without a branch: flooding asks it of every type of every slice).
float tolerance(float wmin, float wmax, float waterIndex) {
    return ((waterIndex >= wmin) & (waterIndex <= wmax)) ? 1.0f : 0.95f;
}
} // namespace

float VegTolerance(Integer type, float waterIndex) {
    return tolerance(static_cast<float>(VegWmin(type)), static_cast<float>(VegWmax(type)),
                     waterIndex);
}

void ResetVegetation() {
    const int first = Main::FirstReach, last = Main::LastReach, n = Physical::NSlices;
    state::SizeAfresh(SliceWaterIndex);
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
    state::SizeAfresh(VegCoverReach);
    const int n = Physical::NSlices, types = NVegTypes;
    const basic::Line<const float> growth = VegGrowth.line().Within(1, types);
    const basic::Line<const float> bugProd = VegBugProd.line().Within(1, types);
    const basic::Line<const float> detrProd = VegDetrProd.line().Within(1, types);
    // Each type's competition from the others and the substrates it grows on, checked once.
    std::array<const float*, MaxVegTypes + 1> competitionOf{};
    std::array<const Boolean*, MaxVegTypes + 1> growsOn{};
    for (int t = 1; t <= types; ++t) {
        competitionOf[t] = &VegCompetition.line(t).Within(1, types)[1];
        growsOn[t] = &VegSubstrateOK.line(t).Within(1, 5)[1];
    }
    for (int r = Main::FirstReach; r <= Main::LastReach; ++r) {
        float& insects = TerrInsects(r);
        float& detritus = TerrDetritus(r);
        insects = 0;
        detritus = 0;
        const basic::Line<float> reachCover = VegCoverReach.line(r).Within(1, types);
        const basic::Line<const float> sliceArea = Physical::SliceArea.line(r).Within(1, n);
        float total = 1e-6f;
        for (int s = 1; s <= n; ++s) {
            const basic::Line<float> covers = VegCover.line(r, s).Within(1, types);
            const basic::Line<const float> substrate =
                morph::SliceSubstrate.line(r, s).Within(1, 5);
            for (int t = 1; t <= types; ++t) {
                // The covers as they stand: types before t already carry this year's value.
                const float* competition = competitionOf[t]; // types 1.. from [0]
                float sum = 0;
                for (int k = 1; k <= types; ++k)
                    sum += competition[k - 1] * covers[k];
                float& cover = covers[t];
                cover = ((1 - sum) * growth[t] + 1) * cover;
                if (cover < MinVegCover)
                    cover = MinVegCover;
                const Boolean* grows = growsOn[t]; // substrates 1..5 from [0]
                float area = 0;
                for (int c = 1; c <= 5; ++c)
                    if (grows[c - 1] != basic::False)
                        area += substrate[c] * sliceArea[s];
                const float excess = std::max(0.0f, cover - MinVegCover);
                reachCover[t] += area * excess;
                insects += bugProd[t] * excess * area;
                detritus += detrProd[t] * excess * area;
                total += area;
            }
        }
        insects /= total;
        detritus /= total;
    }
}

namespace {

// What flooding a slice reads of the vegetation's parameters, checked once for a whole reach:
// the sand budget floods every eddy slice of every flow period.
struct FloodTables {
    int types = 0;
    basic::Line<const float> dkill;
    // Each type's tolerated range of the water-level index, as the index compares with it.
    std::array<float, MaxVegTypes + 1> wmin{}, wmax{};
    // Each type's mortality by damage class, 0 to the last class of the table in use.
    std::array<const float*, MaxVegTypes + 1> mortality{};
    int lastClass = 0;
};

FloodTables floodTables() {
    const int types = NVegTypes;
    FloodTables k{types, VegDkill.line().Within(1, types)};
    const basic::Line<const Integer> wmin = VegWmin.line().Within(1, types);
    const basic::Line<const Integer> wmax = VegWmax.line().Within(1, types);
    // The damage class stays within the mortality table.
    k.lastClass = std::max<int>(0, NVegMortPoints);
    for (int t = 1; t <= types; ++t) {
        k.wmin[t] = static_cast<float>(wmin[t]);
        k.wmax[t] = static_cast<float>(wmax[t]);
        k.mortality[t] = &VegMortCurve.line(t).Within(0, k.lastClass)[0];
    }
    return k;
}

// Slice s of reach r under a flood of depth h (feet; at or below 0 the slice stood dry).
void floodSlice(const FloodTables& k, int r, int s, float h, float& waterIndex) {
    const int types = k.types;
    const basic::Line<float> covers = VegCover.line(r, s).Within(1, types);
    const basic::Line<float> damages = VegDamage.line(r, s).Within(1, types);
    const bool wet = h > 0;
    const float index = wet ? waterIndex * 0.5f : 0.5f * waterIndex - 0.5f * h;
    waterIndex = index;
    for (int t = 1; t <= types; ++t) {
        float cover = covers[t];
        if (wet) {
            float& damage = damages[t];
            damage = std::min(MaxVegDamage, damage + k.dkill[t] * h);
            const int d = std::clamp<int>(basic::CInt(damage), 0, k.lastClass);
            cover *= 1 - k.mortality[t][d];
        } else {
            damages[t] = 0;
        }
        covers[t] = cover * tolerance(k.wmin[t], k.wmax[t], index);
    }
}

} // namespace

void FloodVegetation(Integer& reach, Integer& slice, float& depth, float& /*share*/) {
    floodSlice(floodTables(), reach, slice, depth, SliceWaterIndex(reach, slice));
}

void FloodReachVegetation(Integer reach, float highestStage) {
    const int r = reach, n = Physical::NSlices;
    const FloodTables k = floodTables();
    const basic::Line<float> index = SliceWaterIndex.line(r).Within(1, n);
    for (int s = n; s >= 1; --s) {
        // The depth of the period's highest stage over the middle of the slice.
        const float depth =
            highestStage - (Physical::SliceThick / 2 + Physical::SliceThick * (s - 1));
        floodSlice(k, r, s, depth, index[s]);
    }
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
