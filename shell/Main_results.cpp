// The results store: every month's and year's values of the catalogue graphs, by run slot,
// graph, series, reach and month of the run, copied from the submodels' arrays.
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

namespace Main {

using basic::Bnd;

basic::Array<Integer> SlotMonths{Bnd(0, 1)};
basic::Array<Integer> SlotStartYear{Bnd(0, 1)};

void AllocGraphTables() {
    GraphNames.ReDim(Bnd(1, NGraphs), Bnd(0, MaxSets));
    NSets.ReDim(Bnd(1, NGraphs));
    GraphStep.ReDim(Bnd(0, NGraphs));
    SetColors.ReDim(Bnd(1, 2 * MaxSets));
    GraphStyleA.ReDim(Bnd(1, NGraphs));
    GraphStyleB.ReDim(Bnd(1, NGraphs));
    GraphMapId.ReDim(Bnd(1, NGraphs));
    Results.ReDim(Bnd(0, 1), Bnd(1, NGraphs), Bnd(1, MaxSets), Bnd(1, NReaches), Bnd(1, 600));
    SlotMonths.Fill(0);
    SlotStartYear.Fill(0);
}

Integer StoredSeriesCount(Integer g) {
    static const Integer fixed[] = {0, 2, 2, 2, 1, 1, 4, 4, 1, 1, 4, 3, 1, 2,
                                    2, 2, 2, 2, 5, 3, 2, 1, 3, 2, 2, 2, 1};
    if (g < 1)
        return 0;
    if (g <= 26)
        return fixed[g];
    return 2; // one graph per population type: model and observed
}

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
} // namespace

void NextResultSet() {
    RunSlot = OverlayOn ? Integer(RunSlot + 1) : Integer(0);
    if (RunSlot > 1)
        RunSlot = 1;
}

void StoreMonthResults(Integer& /*year*/, Integer& month) {
    if (!Results.IsDimensioned())
        return; // no catalogue: the displays have nothing to show either
    using namespace Physical;
    using Production::ObsProduction;
    const Integer t = PlotObsAvg ? Integer(0) : RunHydMonth;
    const Integer yr = PlotObsAvg ? Integer(47) : HydYear;
    const int m = month;

    if (Results.UBound(5) < CumMonth)
        Results.ReDimPreserve(Bnd(0, 1), Bnd(1, NGraphs), Bnd(1, MaxSets), Bnd(1, NReaches),
                              Bnd(1, NYears * 12));
    SlotMonths(RunSlot) = CumMonth;
    SlotStartYear(RunSlot) = StartYear;

    for (int g = 1; g <= NGraphs; ++g) {
        if (PhysicalOnly && g > NPhysGraphs)
            break;
        for (int r = FirstReach; r <= LastReach; ++r) {
            auto put = [&](int s, float v) { Results(RunSlot, g, s, r, CumMonth) = v; };
            switch (g) {
            case 1:
                put(1, MonMinFlow(r) / 1000);
                put(2, MonMaxFlow(r) / 1000);
                break;
            case 2:
                put(1, MonMinStage(r));
                put(2, MonMaxStage(r));
                break;
            case 3:
                put(1, (MonSedConc(1, r) + MonSedConc(2, r)) * morph::MgLPerGFt3);
                put(2, MainSed(r, RunHydMonth));
                break;
            case 4: {
                // Clear water carries no sediment: no sand share rather than a division fault.
                const float total = MonSedConc(1, r) + MonSedConc(2, r);
                put(1, total == 0 ? 0.0f : MonSedConc(2, r) * 100 / total);
                break;
            }
            case 5:
                put(1,
                    DaysInMonth(m) *
                        (morph::TribSedConc(1, r, HydMonth) + morph::TribSedConc(2, r, HydMonth)) *
                        morph::TribFlow(r, HydMonth) * 86400 / 1e9f);
                break;
            case 6:
            case 7: {
                // Fullness of the eddies (6) and channel margins (7) by index-stage zone; no
                // zones exist until the first capacities are computed.
                const int type = g - 5;
                if (!Sediment::ZoneStore.IsDimensioned() || !Sediment::ZoneStoreCap.IsDimensioned())
                    break;
                for (int z = 1; z <= 4; ++z)
                    put(z, Sediment::ZoneStore(type, r, z) /
                               (Sediment::ZoneStoreCap(type, r, z) + 1e-8f));
                break;
            }
            case 8:
                put(1, Sediment::SandStore(3, r, 0) / (Sediment::BedCap20K(r) + 1e-8f));
                break;
            case 9:
                put(1, Sediment::SedBudgetError(r));
                break;
            case 10:
                // Usable campsites under the month's sand: all sizes, then large, medium, small.
                if (Rec::ReachCampCap.InRange({3, r})) {
                    put(1, Rec::ReachCampCap(1, r) + Rec::ReachCampCap(2, r) +
                               Rec::ReachCampCap(3, r));
                    for (int k = 1; k <= 3; ++k)
                        put(k + 1, Rec::ReachCampCap(k, r));
                }
                break;
            case 11:
                if (Rec::ReachCampCap.InRange({3, r}) && Rec::ReachCampUse.InRange({3, r, m}))
                    for (int k = 1; k <= 3; ++k)
                        put(k, Rec::ReachCampUse(k, r, m) /
                                   (Rec::ReachCampCap(k, r) * DaysInMonth(m) + 1e-6f));
                break;
            case 12:
                put(1, Physical::AnnLoss / 1e6f); // the year's power-value loss, every reach
                break;
            case 13:
                put(1, Production::WaterTemp(r));
                put(2, MainTemp(r, t));
                break;
            case 14:
                put(1, Production::Oxygen(r));
                put(2, ObsProduction(1, r, t));
                break;
            case 15:
                put(1, Production::SecchiDepth(r));
                put(2, ObsProduction(2, r, t));
                break;
            case 16:
                put(1, Production::Algae(r));
                put(2, ObsProduction(3, r, t));
                break;
            case 17:
                put(1, Production::Detritus(r));
                put(2, ObsProduction(5, r, t));
                break;
            case 18:
                for (int k = 1; k <= 5; ++k)
                    put(k, Production::DetritusBudget(r, k) * 100 /
                               (Production::DetritusBudget(r, 6) + 1e-10f));
                break;
            case 19:
                put(1, Production::BenthosGroup(r, 1));
                put(2, Production::Benthos(r));
                put(3, ObsProduction(4, r, t));
                break;
            case 20:
                put(1, Production::Drift(r));
                put(2, ObsProduction(6, r, t));
                break;
            case 21:
                put(1, Production::TerrInsects(r));
                break;
            case 22:
                // Before the first vegetation year of a run there is no cover to store.
                if (Production::VegCoverReach.IsDimensioned())
                    for (int k = 1; k <= 3; ++k)
                        put(k, Production::VegCoverReach(r, k));
                break;
            case 23:
                put(1, Rec::AngCatchByReach(r) * 1000);
                put(2, Popsubs::TroutCatch(r, yr));
                break;
            case 24:
                put(1, Rec::AngCPUEByReach(r) * 50);
                put(2, observedCatch(3, r, yr) / 10000);
                break;
            case 25:
                put(1, Rec::AngEffortByReach(r));
                put(2, Popsubs::AnglerHours(r, yr));
                break;
            case 26:
                if (r == FirstReach)
                    put(1, static_cast<float>(Rec::AngEconValue) / 1e6f);
                break;
            default:
                // Graph 26 + n: each species, then the first food type, beside its observed
                // catch index (the long-term mean where the sheet gives one).
                if (const int n = g - 26; n >= 1 && n <= Popsubs::NSpecies + 1 &&
                                          n <= Popsubs::MaxType) {
                    put(1, Popsubs::ReachShare(n, r) * Popsubs::TotalAbundance(n));
                    const bool mean = PlotObsAvg != basic::False ||
                                      (n <= Popsubs::HasYear47Row.UBound(1) &&
                                       Popsubs::HasYear47Row(n) != basic::False);
                    put(2, observedCatch(n, r, mean ? Integer(47) : HydYear));
                }
                break;
            }
        }
    }
}

} // namespace Main
