// The results store: every month's and year's values of the catalogue graphs, by run slot,
// graph, series, reach and month of the run, copied from the submodels' arrays. Which array
// fills which graph and series, and in what unit, is one table.
#include "shell/Main.h"

#include "biology/Popsubs.h"
#include "biology/Production.h"
#include "physical/morph.h"
#include "physical/morph_loaders.h"
#include "physical/Physical.h"
#include "physical/Physical_month.h"
#include "physical/Sediment.h"
#include "physical/Sediment_budget.h"
#include "physical/Sediment_capacity.h"
#include "recreation/Rec.h"

#include <algorithm>
#include <iterator>

namespace Main {

using basic::Bnd;

namespace {
// The observed catch index of a type, reach and year; 0 where the observed tables have none
// (a food type, a year outside the record).
float observedCatch(int type, int r, int year) {
    const basic::Array<float>& c = Popsubs::StdCatch;
    if (!c.IsDimensioned() || type < c.LBound(1) || type > c.UBound(1) || r < c.LBound(2) ||
        r > c.UBound(2) || year < c.LBound(3) || year > c.UBound(3))
        return 0;
    return c(type, r, year);
}

// What a source reads besides its reach: the month of the year (days, campsite month) and the
// record month and year of the observed series (the long-term means when they are plotted).
struct StoreMonth {
    int month;
    Integer obsMonth, obsYear;
};

// A stored value is its source's value in the graph's unit.
struct Scale {
    enum Op { Same, Times, Over } op = Same;
    float by = 1;
    float of(float v) const { return op == Times ? v * by : op == Over ? v / by : v; }
};
constexpr Scale same{};
constexpr Scale times(float by) {
    return {Scale::Times, by};
}
constexpr Scale over(float by) {
    return {Scale::Over, by};
}

// A source reads reach r; k is the zone, size class, term or type the series stands for.
using Source = float (*)(const StoreMonth&, int r, int k);
// Reaches where a source has a value this month; elsewhere the series keeps what it holds.
using Held = bool (*)(const StoreMonth&, int r);

struct Row {
    int graph, series;
    Source source;
    int k;
    Scale scale;
    Held held = nullptr;
};

using namespace Physical;
using Production::ObsProduction;

// The sources that are one array's value in the reach: by reach; by reach and the series' k;
// by reach and the observed record month; by reach and the observed year.
using Table = basic::Array<float>;
template <const Table& A> float inReach(const StoreMonth&, int r, int) {
    return A(r);
}
template <const Table& A> float inReachByK(const StoreMonth&, int r, int k) {
    return A(r, k);
}
template <const Table& A> float observedInMonth(const StoreMonth& at, int r, int) {
    return A(r, at.obsMonth);
}
template <const Table& A> float observedInYear(const StoreMonth& at, int r, int) {
    return A(r, at.obsYear);
}

float sediment(const StoreMonth&, int r, int) {
    return (MonSedConc(1, r) + MonSedConc(2, r)) * morph::MgLPerGFt3;
}
// The observed sediment always follows the run's record month, even when means are plotted.
float observedSediment(const StoreMonth&, int r, int) {
    return MainSed(r, RunHydMonth);
}
float sandShare(const StoreMonth&, int r, int) {
    // Clear water carries no sediment: no sand share rather than a division fault.
    const float total = MonSedConc(1, r) + MonSedConc(2, r);
    return total == 0 ? 0.0f : MonSedConc(2, r) * 100 / total;
}
float tribSand(const StoreMonth& at, int r, int) {
    return DaysInMonth(at.month) *
           (morph::TribSedConc(1, r, HydMonth) + morph::TribSedConc(2, r, HydMonth)) *
           morph::TribFlow(r, HydMonth) * 86400;
}
// Fullness of the eddies (type 1) and channel margins (type 2) by index-stage zone k.
template <int Type> float zoneFullness(const StoreMonth&, int r, int z) {
    return Sediment::ZoneStore(Type, r, z) / (Sediment::ZoneStoreCap(Type, r, z) + 1e-8f);
}
// No zones exist until the first capacities are computed.
bool zonesHeld(const StoreMonth&, int) {
    return Sediment::ZoneStore.IsDimensioned() && Sediment::ZoneStoreCap.IsDimensioned();
}
float bedFullness(const StoreMonth&, int r, int) {
    return Sediment::SandStore(3, r, 0) / (Sediment::BedCap20K(r) + 1e-8f);
}
// Usable campsites under the month's sand: all sizes, then large, medium, small.
float allCampsites(const StoreMonth&, int r, int) {
    return Rec::ReachCampCap(1, r) + Rec::ReachCampCap(2, r) + Rec::ReachCampCap(3, r);
}
float campsites(const StoreMonth&, int r, int k) {
    return Rec::ReachCampCap(k, r);
}
bool campsitesHeld(const StoreMonth&, int r) {
    return Rec::ReachCampCap.InRange({3, r});
}
bool campUseHeld(const StoreMonth& at, int r) {
    return Rec::ReachCampCap.InRange({3, r}) && Rec::ReachCampUse.InRange({3, r, at.month});
}
float campUse(const StoreMonth& at, int r, int k) {
    return Rec::ReachCampUse(k, r, at.month) /
           (Rec::ReachCampCap(k, r) * DaysInMonth(at.month) + 1e-6f);
}
float powerLoss(const StoreMonth&, int, int) {
    return Physical::AnnLoss;
}
// The observed production samples: k 1 oxygen, 2 Secchi depth, 3 algae, 4 benthos,
// 5 detritus, 6 drift.
float observedProduction(const StoreMonth& at, int r, int k) {
    return ObsProduction(k, r, at.obsMonth);
}
float detritusTermShare(const StoreMonth&, int r, int k) {
    return Production::DetritusBudget(r, k) * 100 / (Production::DetritusBudget(r, 6) + 1e-10f);
}
float firstBenthosGroup(const StoreMonth&, int r, int) {
    return Production::BenthosGroup(r, 1);
}
// Before the first vegetation year of a run there is no cover to store.
bool vegCoverHeld(const StoreMonth&, int) {
    return Production::VegCoverReach.IsDimensioned();
}
float observedCatchIndex(const StoreMonth& at, int r, int k) {
    return observedCatch(k, r, at.obsYear);
}
float anglingValue(const StoreMonth&, int, int) {
    return static_cast<float>(Rec::AngEconValue);
}
// The year's angling value is the river's, shown once.
bool firstReachOnly(const StoreMonth&, int r) {
    return r == FirstReach;
}

// Graphs 1 to 26: each series from its source in its unit.
const Row Rows[] = {
    {1, 1, inReach<MonMinFlow>, 0, over(1000)},
    {1, 2, inReach<MonMaxFlow>, 0, over(1000)},
    {2, 1, inReach<MonMinStage>, 0, same},
    {2, 2, inReach<MonMaxStage>, 0, same},
    {3, 1, sediment, 0, same},
    {3, 2, observedSediment, 0, same},
    {4, 1, sandShare, 0, same},
    {5, 1, tribSand, 0, over(1e9f)},
    {6, 1, zoneFullness<1>, 1, same, zonesHeld},
    {6, 2, zoneFullness<1>, 2, same, zonesHeld},
    {6, 3, zoneFullness<1>, 3, same, zonesHeld},
    {6, 4, zoneFullness<1>, 4, same, zonesHeld},
    {7, 1, zoneFullness<2>, 1, same, zonesHeld},
    {7, 2, zoneFullness<2>, 2, same, zonesHeld},
    {7, 3, zoneFullness<2>, 3, same, zonesHeld},
    {7, 4, zoneFullness<2>, 4, same, zonesHeld},
    {8, 1, bedFullness, 0, same},
    {9, 1, inReach<Sediment::SedBudgetError>, 0, same},
    {10, 1, allCampsites, 0, same, campsitesHeld},
    {10, 2, campsites, 1, same, campsitesHeld},
    {10, 3, campsites, 2, same, campsitesHeld},
    {10, 4, campsites, 3, same, campsitesHeld},
    {11, 1, campUse, 1, same, campUseHeld},
    {11, 2, campUse, 2, same, campUseHeld},
    {11, 3, campUse, 3, same, campUseHeld},
    {12, 1, powerLoss, 0, over(1e6f)}, // the year's power-value loss, every reach
    {13, 1, inReach<Production::WaterTemp>, 0, same},
    {13, 2, observedInMonth<MainTemp>, 0, same},
    {14, 1, inReach<Production::Oxygen>, 0, same},
    {14, 2, observedProduction, 1, same},
    {15, 1, inReach<Production::SecchiDepth>, 0, same},
    {15, 2, observedProduction, 2, same},
    {16, 1, inReach<Production::Algae>, 0, same},
    {16, 2, observedProduction, 3, same},
    {17, 1, inReach<Production::Detritus>, 0, same},
    {17, 2, observedProduction, 5, same},
    {18, 1, detritusTermShare, 1, same},
    {18, 2, detritusTermShare, 2, same},
    {18, 3, detritusTermShare, 3, same},
    {18, 4, detritusTermShare, 4, same},
    {18, 5, detritusTermShare, 5, same},
    {19, 1, firstBenthosGroup, 0, same},
    {19, 2, inReach<Production::Benthos>, 0, same},
    {19, 3, observedProduction, 4, same},
    {20, 1, inReach<Production::Drift>, 0, same},
    {20, 2, observedProduction, 6, same},
    {21, 1, inReach<Production::TerrInsects>, 0, same},
    {22, 1, inReachByK<Production::VegCoverReach>, 1, same, vegCoverHeld},
    {22, 2, inReachByK<Production::VegCoverReach>, 2, same, vegCoverHeld},
    {22, 3, inReachByK<Production::VegCoverReach>, 3, same, vegCoverHeld},
    {23, 1, inReach<Rec::AngCatchByReach>, 0, times(1000)},
    {23, 2, observedInYear<Popsubs::TroutCatch>, 0, same},
    {24, 1, inReach<Rec::AngCPUEByReach>, 0, times(50)},
    {24, 2, observedCatchIndex, 3, over(10000)},
    {25, 1, inReach<Rec::AngEffortByReach>, 0, same},
    {25, 2, observedInYear<Popsubs::AnglerHours>, 0, same},
    {26, 1, anglingValue, 0, over(1e6f), firstReachOnly},
};

// Graph 26 + n for each type n: the species in their order, then the first food type; its
// model series from the type's abundance shared out by reach, beside its observed catch
// index (the long-term mean where the sheet gives one).
float typeInReach(const StoreMonth&, int r, int n) {
    return Popsubs::ReachShare(n, r) * Popsubs::TotalAbundance(n);
}
float observedTypeCatch(const StoreMonth&, int r, int n) {
    const bool mean = PlotObsAvg != basic::False || (n <= Popsubs::HasYear47Row.UBound(1) &&
                                                     Popsubs::HasYear47Row(n) != basic::False);
    return observedCatch(n, r, mean ? Integer(47) : HydYear);
}
constexpr int FirstTypeGraph = 26;
const Row TypeRows[] = {
    {FirstTypeGraph, 1, typeInReach, 0, same},
    {FirstTypeGraph, 2, observedTypeCatch, 0, same},
};
} // namespace

void PrepareResults() {
    std::vector<int> series;
    const int graphs = PhysicalOnly ? std::min<int>(NGraphs, NPhysGraphs) : NGraphs;
    for (int g = 1; g <= graphs && NSets.IsDimensioned(); ++g)
        series.push_back(NSets(g));
    // Cleared first: a slot that cannot be had leaves no earlier run's months for the dump and
    // the displays to read.
    SlotMonths(RunSlot) = 0;
    Results.SizeSlot(RunSlot, NYears * 12, series, {NGraphs, MaxSets, NReaches});
}

Integer StoredSeriesCount(Integer g) {
    if (g < 1)
        return 0;
    if (g > FirstTypeGraph)
        return static_cast<Integer>(std::size(TypeRows));
    int n = 0;
    for (const Row& row : Rows)
        if (row.graph == g)
            n = std::max(n, row.series);
    return static_cast<Integer>(n);
}

void NextResultSet() {
    RunSlot = OverlayOn ? Integer(RunSlot + 1) : Integer(0);
    if (RunSlot > 1)
        RunSlot = 1;
}

void StoreMonthResults(Integer& /*year*/, Integer& month) {
    if (Results.Months(RunSlot) == 0)
        return; // no catalogue or no run: the displays have nothing to show either
    const StoreMonth at{month, PlotObsAvg ? Integer(0) : RunHydMonth,
                        PlotObsAvg ? Integer(47) : HydYear};

    // A physical-only run stores the physical graphs only.
    const int graphs = PhysicalOnly ? std::min<int>(NGraphs, NPhysGraphs) : NGraphs;
    auto write = [&](int g, const Row& row, int k) {
        if (g > graphs)
            return;
        const basic::Line<float> line =
            Results.Row(RunSlot, g, row.series, CumMonth).Within(FirstReach, LastReach);
        for (int r = FirstReach; r <= LastReach; ++r)
            if (!row.held || row.held(at, r))
                line[r] = row.scale.of(row.source(at, r, k));
    };
    for (const Row& row : Rows)
        write(row.graph, row, row.k);
    const int types = std::min<int>(Popsubs::NSpecies + 1, Popsubs::MaxType);
    for (int n = 1; n <= types; ++n)
        for (const Row& row : TypeRows)
            write(row.graph + n, row, n);
    SlotMonths(RunSlot) = CumMonth;
    SlotStartYear(RunSlot) = StartYear;
}

} // namespace Main
