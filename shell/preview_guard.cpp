/*
 * Copies the global state of a run in progress, so that a preview may overwrite it and the run can
 * go on from where it stood. The constructor, and KeepPopulationSetUp when asked, add one
 * restoring closure for each variable to a single list. Restore runs that list, and the destructor
 * calls Restore. With no run in progress the list stays empty and restoring does nothing.
 */
#include "shell/preview_guard.h"

#include "biology/Popsubs.h"
#include "biology/Production.h"
#include "physical/Physical.h"
#include "physical/Physical_month.h"
#include "physical/Physical_scenario.h"
#include "physical/Sediment.h"
#include "physical/Sediment_budget.h"
#include "physical/Sediment_capacity.h"
#include "shell/Main.h"

namespace Main {

// The closure refers to the variable itself but owns a copy of its value as it was at this call.
// The variable must therefore outlive the guard, as the namespace globals kept here do.
template <class T> void PreviewGuard::keep(T& variable) {
    restore_.push_back([&variable, copy = variable] { variable = copy; });
}

PreviewGuard::PreviewGuard() {
    if (RunInProgress == basic::False)
        return;
    // The clock and the reach range that a preview's test time and test reach set.
    keep(CurYear), keep(HydYear), keep(HydMonth), keep(FirstReach), keep(LastReach);
    keep(Physical::NSlices);
    // The physical month step: flows, stages, widths, sediment, the year's scenario and the
    // power-value sums.
    using namespace Physical;
    keep(MonWidth), keep(WidthAtMaxStage), keep(WidthAtMinStage), keep(HourlyStage);
    keep(MonFlow), keep(MonMaxFlow), keep(MonMinFlow), keep(MonMaxStage), keep(MonMinStage);
    keep(MonSedConc), keep(SpikeVol), keep(AnnLoss), keep(AnnLossAcc), keep(LoadedScenario);
    keep(ScenDesc), keep(MaxDailyFlow), keep(DownRamp), keep(UpRamp), keep(FlexiFlowFlag);
    keep(FlexiFlow), keep(MaxDailyFlowChange), keep(MinDailyFlow), keep(MonRelVol);
    keep(PowerValue), keep(NoActionPowerValue), keep(ScenDailyFlow), keep(ScenHourlyFlow);
    // The sand budget.
    keep(Sediment::SandStore), keep(Sediment::StoreTotal), keep(Sediment::ZoneStore);
    keep(Sediment::SedConc), keep(Sediment::SedBudgetError);
    // Temperature, oxygen, algae, detritus, benthos, drift, vegetation and populations.
    using namespace Production;
    keep(DetritusBudget), keep(BenthosFeedRate), keep(Benthos), keep(BenthosGroup);
    keep(Drift), keep(TerrInsects), keep(TerrDetritus), keep(WaterTemp), keep(Oxygen);
    keep(Detritus), keep(Algae), keep(SecchiDepth), keep(VegCover), keep(VegDamage);
    keep(SliceWaterIndex), keep(IndPop), keep(PrevWettedMin), keep(RefractDetritus);
    keep(AlgaeByBand), keep(NoonStage), keep(BenthosFeedCoef), keep(VegCoverReach);
}

// Call this before the set-up runs: the copies are taken here, so values already overwritten would
// be the ones put back.
void PreviewGuard::KeepPopulationSetUp() {
    if (RunInProgress == basic::False)
        return;
    using namespace Popsubs;
    keep(BaseAbundance), keep(BaseDensity), keep(ReachShare), keep(OtherMortProp);
    keep(OtherFoodProp), keep(SpatialOverlap), keep(GrowthIncr), keep(GrowthIncrMax);
    keep(MinAgeTaken), keep(WeightAtAge), keep(TotalAbundance), keep(EquilRecruits);
    keep(AdultNumbers), keep(StageSurvBase), keep(StageSurv), keep(SeJuv);
    keep(MonthWeightSum), keep(MonthSurvCurve), keep(CompKImplied), keep(EggPredMort);
    keep(NumbersAtAge), keep(BaseJuveniles);
}

PreviewGuard::~PreviewGuard() { Restore(); }

// Assignments run in the order kept, so if a variable were kept twice the later copy would win.
void PreviewGuard::Restore() const {
    for (const auto& put : restore_)
        put();
}

} // namespace Main
