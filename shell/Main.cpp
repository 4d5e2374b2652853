// The shared model state of Main, the model clock and the dimensioning of every per-reach
// array once the reach-breaks file has given the reaches.
#include "shell/Main.h"

#include "biology/Popsubs.h"
#include "biology/Production.h"
#include "physical/Physical.h"
#include "physical/Sediment.h"
#include "physical/morph.h"
#include "recreation/Rec.h"

namespace Main {

using basic::Bnd;
using basic::I16;

Boolean PhysicalOnly = basic::False;
Boolean SplashChoiceMade = basic::False;
Integer NPhysGraphs = 0;
// SetSimDate sets entry 2 and clears entry 3 for each month; RunSimulation swaps them at the year
// end, before the annual values are stored and drawn.
basic::Array<Integer> StepFlags{Bnd(1, 3)};
// RunSimulation looks at this before each month, so a stop lets the month in hand finish.
// PrepareRun clears it.
Boolean StopRun = basic::False;
// WaitWhilePaused holds the run while this is set, unless StopRun is set or the host has no events
// to come.
Boolean Paused = basic::False;
Boolean RunInProgress = basic::False;
Boolean PauseAtYearEnd = basic::False;

// Taken from the panel by PrepareRun; RunSimulation works from its own copy, so later changes do
// not move a run under way.
Integer StartYear = 0;
Integer NYears = 0;
// The calendar year, which the driver advances after each twelve months. A whole-model run takes
// it through 93 and 94 for the warm-up, then sets it to StartYear.
Integer CurYear = 0;
Integer HydYear = 0;
// Index into the monthly input record, 1 to 600 for calendar years 48 to 147.
Integer HydMonth = 0;
Integer RunHydMonth = 0;
Integer CumMonth = 0;
Integer YearsDone = 0;

basic::Array<float> DaysInMonth{Bnd(0, 12)};
basic::Array<std::string> MonthName{Bnd(0, 12)};
basic::Array<Integer> FirstSunday{Bnd(0, 12)};
basic::Array<Integer> DayHours{Bnd(0, 2), Bnd(0, 12)};

Integer NReaches = 0;
Integer FirstReach = 0;
Integer LastReach = 0;
// The per-reach tables have no bounds here; AllocReachArrays gives them once the reach counts are
// known.
basic::Array<std::string> ReachName;
basic::Array<ReachRange> ReachMiles;
basic::Array<float> ReachLength;

std::string GraphLegFile;
std::string GraphSetFile;
std::string LegendFile;
std::string RiverMapFile;
std::string ReachBreaksFile;
std::string ReachLabelFile;
std::string LakesMapFile;
std::string TribsMapFile;
std::string ScenFile;
std::string ExpFile;
std::string PhysParFile;
std::string ProdParFile;
std::string RecParFile;
std::string PopParFile;
std::string TribHabFile;
std::string DumpFile;
std::string HydSheet;

Integer NGraphs = 0;
Integer MaxSets = 0;
basic::Array<Integer> NSets;
basic::Array<Integer> GraphStep;
basic::Array<std::string> GraphNames;
basic::Array<Integer> GraphStyleA;
basic::Array<Integer> GraphStyleB;
basic::Array<Integer> GraphMapId;
basic::Array<basic::Long> SetColors;

basic::Array<Integer> VisForms{Bnd(1, 4)};
basic::Array<Integer> TSGraph{Bnd(1, 6)};
basic::Array<Integer> MapSel{Bnd(1, 6)};
basic::Array<Integer> ProfileSel{Bnd(1, 6)};
basic::Array<Integer> CXProfile{Bnd(1, 3)};
basic::Array<float> YMin{Bnd(1, 2), Bnd(1, 6)};
basic::Array<float> YMax{Bnd(1, 2), Bnd(1, 6)};
Integer TimeWindow = 0;
// Maps and profiles are redrawn in the month given here, or in every month when it is 0; the year
// end redraws them in either case.
Integer ProfileMonth = 0;
Boolean PlotObsAvg = basic::False;

basic::Array<Integer> LegGraphId;
basic::Array<Integer> LegSet;
Integer IndexReach = 0;
basic::Array<float> Results;
Integer RunSlot = 0;
Boolean OverlayOn = basic::False;
basic::Array<Integer> DumpVarSel;
basic::Array<Boolean> DumpReachSel;

// Derives the clock from CurYear, which the caller must have set already; year is the run's own
// count from 1, not a calendar year.
void SetSimDate(Integer year, Integer month) {
    StepFlags(2) = basic::True;
    StepFlags(3) = basic::False;
    // Counts months from 1 at the start of the run: year 2, month 3 gives 24 + 3 - 12 = 15.
    CumMonth = I16(year * 12 + month - 12);
    // From calendar year 98 on the run reuses the input record from year 48.
    if (CurYear > 97) {
        // Year 98, month 1 gives record month 1 and record year 48; year 147, month 12 gives 49 *
        // 12 + 12 = 600, the last entry of the record.
        HydMonth = I16((CurYear - 98) * 12 + month);
        HydYear = I16(CurYear - 50);
    } else {
        // Year 93, month 1 gives 45 * 12 + 1 = 541, the first month whose volumes the warm-up
        // replaces.
        HydMonth = I16((CurYear - 48) * 12 + month);
        HydYear = CurYear;
    }
    RunHydMonth = HydMonth;
    // Counts the years completed before this one, so it is 0 throughout the first.
    YearsDone = I16(year - 1);
}

// NReaches, FirstReach, LastReach and the slice and indicator counts must be set before this call,
// since every bound comes from them. The per-reach inputs are loaded after it.
void AllocReachArrays() {
    const Bnd all(1, NReaches);
    // Tables sized with sim have entries only from FirstReach to LastReach, so a loop from 1 to
    // NReaches may run outside them.
    const Bnd sim(FirstReach, LastReach);
    const Integer nSlices = Physical::NSlices;
    const Integer nIndPops = Production::NIndPops;
    // Holds 50 years of 12 months at 1 to 600, matching HydMonth, plus an entry 0.
    const Bnd record(0, 600);

    Sediment::BeachMax.ReDim(sim, Bnd(0, 3));
    Sediment::BeachCurve.ReDim(sim, Bnd(0, 3), Bnd(0, 50));
    Sediment::BeachSliceLo.ReDim(sim);
    Sediment::BeachSliceHi.ReDim(sim);
    ReachName.ReDim(all);
    DumpReachSel.ReDim(all);
    morph::TribName.ReDim(all);
    ReachMiles.ReDim(all);
    ReachLength.ReDim(all);
    Physical::MonWidth.ReDim(all);
    Physical::WidthAtMaxStage.ReDim(all);
    Physical::WidthAtMinStage.ReDim(all);
    Physical::HourlyStage.ReDim(Bnd(0, 2), all, Bnd(0, 24));
    morph::TribFlow.ReDim(all, record);
    morph::TribFlowOrig.ReDim(all, record);
    morph::CumTribFlow.ReDim(all, record);
    morph::TribSedConc.ReDim(Bnd(0, 2), all, record);
    morph::TribSedConcOrig.ReDim(Bnd(0, 2), all, record);
    Physical::MainSed.ReDim(all, record);
    Physical::MainTemp.ReDim(all, record);
    Physical::SliceArea.ReDim(all, Bnd(1, nSlices));
    // Widths and flows have an entry 0 that the slice areas above lack, so loops over them cannot
    // all share a lower bound.
    Physical::SliceWidth.ReDim(all, Bnd(0, nSlices));
    Physical::SliceQ.ReDim(all, Bnd(0, nSlices));
    morph::TribAccessLength.ReDim(all);
    morph::TribHabMax.ReDim(Bnd(1, 3), all);
    morph::TribHabCurve.ReDim(Bnd(1, 3), all, Bnd(0, 20));
    Sediment::SandStore.ReDim(Bnd(1, 3), sim, Bnd(0, nSlices));
    Sediment::BedCap20K.ReDim(sim);
    Sediment::SedBudgetError.ReDim(sim);
    // Covers all reaches, unlike the sediment tables just above, which hold only the simulated
    // ones.
    Sediment::SedConc.ReDim(Bnd(0, 2), all);
    Physical::MonFlow.ReDim(all);
    Physical::MonMaxFlow.ReDim(all);
    Physical::MonMinFlow.ReDim(all);
    Physical::MonMaxStage.ReDim(all);
    Physical::MonMinStage.ReDim(all);
    Physical::MonSedConc.ReDim(Bnd(0, 2), all);
    Physical::IndSlice.ReDim(all, Bnd(0, 4));
    morph::NBackwaters.ReDim(sim);
    morph::NEddies.ReDim(Bnd(0, 3), sim);
    morph::NChanMargins.ReDim(sim);
    Production::DetritusBudget.ReDim(sim, Bnd(1, 6));
    Production::BenthosFeedRate.ReDim(all);
    Production::Benthos.ReDim(all);
    Production::BenthosGroup.ReDim(all, Bnd(1, 2));
    Production::Drift.ReDim(all);
    Production::TerrInsects.ReDim(all);
    Production::TerrDetritus.ReDim(all);
    Production::WaterTemp.ReDim(all);
    Production::Oxygen.ReDim(all);
    Production::Detritus.ReDim(all);
    Production::Algae.ReDim(all);
    Production::SecchiDepth.ReDim(all);
    Production::ObsProduction.ReDim(Bnd(0, 6), all, record);
    Production::VegCover.ReDim(all, Bnd(1, nSlices), Bnd(0, 5));
    morph::SliceSubstrate.ReDim(all, Bnd(1, nSlices), Bnd(0, 5));
    Production::VegDamage.ReDim(all, Bnd(1, nSlices), Bnd(0, 5));
    Production::SliceWaterIndex.ReDim(all, Bnd(0, nSlices));
    Production::IndPop.ReDim(all, Bnd(0, nIndPops));
    Rec::ReachEffort.ReDim(sim);
    Rec::AngCatchByReach.ReDim(sim);
    Rec::AngCPUEByReach.ReDim(sim);
    Rec::AngEffortByReach.ReDim(sim);
    // The second index runs from 47 to 98, both included, and not from 1: 52 entries for each
    // simulated reach.
    Popsubs::AnglerHours.ReDim(sim, Bnd(47, 98));
    Popsubs::TroutCatch.ReDim(sim, Bnd(47, 98));
}

} // namespace Main
