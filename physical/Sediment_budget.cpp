#include "physical/Sediment_budget.h"

#include "physical/morph.h"
#include "physical/Physical.h"
#include "physical/Sediment_capacity.h"
#include "platform/ui/ui_host.h"
#include "state/Main_messages.h"
#include "state/Main_state.h"
#include "state/Production_state.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <utility>
#include <vector>

namespace Sediment {

using Main::FirstReach;
using Main::LastReach;
using Physical::NSlices;
using Physical::SliceThick;

namespace {

// The residual that single-precision storage leaves in a budget that balances: a few units in
// the last place of every slice's mass passed along. A residual within this share of the sand
// moved is rounding and not reported.
constexpr double RoundingShare = 1e-4;

float fullness(float store, float cap) {
    return std::min(1.0f, store / (cap + 0.00000001f));
}

const std::vector<int>& sliceZonesOf(int r, const basic::Line<const float>& indSlice) {
    if (SliceZones.size() <= static_cast<std::size_t>(r))
        SliceZones.resize(static_cast<std::size_t>(r) + 1);
    ReachZones& t = SliceZones[r];
    bool same = t.zone.size() == static_cast<std::size_t>(NSlices) + 1;
    for (int z = 1; z <= 4; ++z)
        same = same && std::memcmp(&t.indSlice[z], &indSlice[z], sizeof(float)) == 0;
    if (same)
        return t.zone;
    for (int z = 1; z <= 4; ++z)
        t.indSlice[z] = indSlice[z];
    t.zone.assign(static_cast<std::size_t>(NSlices) + 1, 0);
    for (int s = 1; s <= NSlices; ++s) {
        int z = 1;
        while (z <= 4 && !(static_cast<float>(s) < indSlice[z]))
            ++z;
        t.zone[s] = z <= 4 ? z : 0;
    }
    return t.zone;
}

void reportImbalance(double residual, int reach) {
    std::string lead = residual > 0 ? "Created " : "Lost ";
    lead.resize(10, ' ');
    // Told once per reach and run; the run's summary gives the repeats and the largest.
    Main::RunMessage("Mass balance", "reach " + std::to_string(reach),
                     lead + basic::Format(std::fabs(residual) / 1000000, "0.0") +
                         " tons in reach " + std::to_string(reach),
                     residual);
}

} // namespace

int HighestStageSlice(float highestStage) {
    const double m = basic::Int(highestStage / SliceThick) + 1;
    return static_cast<int>(std::clamp(m, 1.0, static_cast<double>(NSlices)));
}

namespace {

// The zone totals are cleared at the start of every flow period: set to zero in place when
// they already have the reaches' bounds.
void clearZoneStore() {
    if (ZoneStore.IsDimensioned() && ZoneStore.Rank() == 3 && ZoneStore.LBound(1) == 1 &&
        ZoneStore.UBound(1) == 2 && ZoneStore.LBound(2) == FirstReach &&
        ZoneStore.UBound(2) == LastReach && ZoneStore.LBound(3) == 1 && ZoneStore.UBound(3) == 4)
        ZoneStore.Fill(0.0f);
    else
        state::SizeAfresh(ZoneStore);
}

bool zoneStoreFits() {
    return ZoneStore.IsDimensioned() && ZoneStore.LBound(2) == FirstReach &&
           ZoneStore.UBound(2) == LastReach;
}

} // namespace

void AddToZoneStorage(int type, int reach, int slice) {
    // The zone totals are otherwise only set up when the first reach's stage reaches the top
    // slice; a month below it must still find them.
    if ((type == 1 && reach == FirstReach && slice == NSlices) || !zoneStoreFits())
        clearZoneStore();
    const int z = SliceZone(reach, slice);
    if (z == 0)
        return;
    ZoneStore(type, reach, z) += SandStore(type, reach, slice);
}

void UpdateReachBudget(basic::Integer reach, basic::Integer month, float share, float flow,
                       float highestStage, float peakFlow) {
    const int r = reach, m = Main::HydMonth;
    const float f = share, Q = flow, Qpk = peakFlow;
    const float Qt = morph::TribFlow(r, m);

    if (!(Q > 0) || !(f > 0)) {
        // A reach without flow (no release scenario loaded) moves no sand in the period.
        SedConc(1, r) = SedConc(2, r) = 0;
        SedBudgetError(r) = 0;
        return;
    }
    double old = 0;
    for (int t = 1; t <= 3; ++t) {
        old += StoreTotal(t, r);
        StoreTotal(t, r) = 0;
    }
    SedConc(2, r) =
        basic::DivS(morph::TribSedConc(2, r, m) * Qt + (Q - Qt) * SedConc(2, r - 1), Q);
    const float days = Main::DaysInMonth(month) * f;
    const int M = HighestStageSlice(highestStage);
    const float In =
        (morph::TribSedConc(1, r, m) * Qt + (Q - Qt) * SedConc(1, r - 1)) * 86400 * days;

    // The bed takes its share first; what it cannot hold goes on to the eddies and margins.
    float& bed = SandStore(3, r, 0);
    bed += SandDest(3) * In;
    float E = 0;
    if (bed > SandStoreCap(3, r, M)) {
        E = bed - SandStoreCap(3, r, M);
        bed = SandStoreCap(3, r, M);
    }
    const float destSum = SandDest(1) + SandDest(2);
    // With no share for eddies and margins the bed's surplus has nowhere to settle and leaves
    // the reach with the outflow.
    float unplaced = destSum > 0 ? 0.0f : E;

    float X = 0;
    const double S = RelStoreSlope, H = RelStoreHalfSat;
    const double HS = std::pow(H, S);
    // The slices' index-stage zones, found again only when the index slices change; the zone
    // totals are those AddToZoneStorage keeps, cleared by the period's first reach.
    if (r == FirstReach || !zoneStoreFits())
        clearZoneStore();
    const basic::Line<const float> sliceQ = Physical::SliceQ.line(r).Within(1, NSlices);
    const basic::Line<const float> indSlice = Physical::IndSlice.line(r).Within(1, 4);
    const std::vector<int>& sliceZones = sliceZonesOf(r, indSlice);
    const bool vegetation = Main::PhysicalOnly == basic::False;
    SlicePass pass{f, M, Qpk, S, HS, FullAdjustErode != basic::False, ErodeRate, WindErodeRate,
                   0, 0};
    // The share of its capacity each slice keeps under the peak, found once for both types.
    static std::vector<SlicePass::Keep> keeps;
    keeps.resize(static_cast<std::size_t>(NSlices) + 1);
    for (int s = 1; s <= NSlices; ++s)
        keeps[s] = pass.keep(sliceQ[s]);
    for (int t = 1; t <= 2; ++t) {
        const basic::Line<float> stores = SandStore.line(t, r).Within(1, NSlices);
        const basic::Line<const float> caps =
            SandStoreCap.line(t, r).Within(1, NSlices);
        const basic::Line<float> zoneTotals = ZoneStore.line(t, r).Within(1, 4);
        // Summed here and stored after the slices: the sum is the same, without a round trip
        // through memory for every slice.
        float total = StoreTotal(t, r);
        pass.arriving = SandDest(t) * In;
        pass.bedSurplus = (destSum > 0 ? std::max(0.0f, SandDest(t) / destSum) : 0.0f) * E;
        float C = 0;
        for (int s = NSlices; s >= 1; --s) {
            float& store = stores[s];
            pass.step(s, store, caps[s], keeps[s], C);
            if (s == 1)
                X += C;
            if (const int z = sliceZones[s])
                zoneTotals[z] += store;
            total += store;
        }
        StoreTotal(t, r) = total;
    }
    // The vegetation of the eddy slices is flooded by the same stage; the sand does not
    // depend on it.
    if (vegetation)
        VegetationFlooded(reach, highestStage);

    bed += X;
    float B = 0;
    if (bed > SandStoreCap(3, r, M)) {
        B = bed - SandStoreCap(3, r, M);
        bed = SandStoreCap(3, r, M);
    }
    // The bed's fullness is taken against the capacity it has just been held to.
    const float phiB =
        FullAdjustErode != basic::False ? fullness(bed, SandStoreCap(3, r, M)) : 1.0f;
    const float eb = std::clamp(bed * ErodeRate * phiB * f, 0.0f, std::max(bed, 0.0f));
    bed -= eb;
    StoreTotal(3, r) = bed;
    const float Ex = B + eb + unplaced;

    const float passThrough = In * (1 - (SandDest(1) + SandDest(2) + SandDest(3)));
    SedConc(1, r) = basic::DivS(passThrough + Ex, Q * 86400 * days);

    double total = 0;
    for (int t = 1; t <= 3; ++t)
        total += StoreTotal(t, r);
    const double residual = static_cast<double>(Ex) + (total - old) - In;
    SedBudgetError(r) = static_cast<float>(residual);
    const double moved = std::fabs(static_cast<double>(In)) + old + Ex;
    if (std::fabs(residual) * 100 / (total + 0.0000000001) > 1 &&
        std::fabs(residual) > RoundingShare * moved)
        reportImbalance(residual, r);
    SedBudgetError(r) = static_cast<float>(residual / 1000000);
}

} // namespace Sediment
