// The simulation driver: the preparation of a run, the warm-up of a whole-model run, and the
// years and months of the run with every submodel step in its fixed order.
#include "biology/Popsubs.h"
#include "biology/Production.h"
#include "display/Graphs.h"
#include "display/Profiles.h"
#include "display/VectorMap.h"
#include "physical/Physical.h"
#include "physical/Physical_month.h"
#include "physical/Sediment.h"
#include "platform/inputs/typed_value.h"
#include "platform/ui/ui_host.h"
#include "recreation/Rec.h"
#include "shell/Main.h"
#include "shell/Main_trace.h"
#include "state/Main_messages.h"
#include "state/Main_windows.h"
#include "state/state.h"

#include <array>
#include <cmath>

namespace Main {

namespace {

// The record months of the warm-up's two calendar years, 93 and 94, and January of 95.
constexpr int WarmUpFirstMonth = 541;
constexpr int WarmUpLastMonth = 565;
constexpr int RecordFirstYear = 48;
constexpr int RecordLastYear = 147;

// The panel's number texts: the leading number taken to the nearest whole number; false
// when it does not fit a 16-bit integer.
bool wholeNumber(const std::string& text, long& value) {
    const double v = std::nearbyint(basic::Val(text));
    if (!(v >= -32768.0 && v <= 32767.0))
        return false;
    value = static_cast<long>(v);
    return true;
}

// The text begins (after blanks) with a number, as a typed year must; Val reads 0 from any
// other text, which is not a year that was typed.
bool leadingNumber(const std::string& text) {
    return inputs::typedNumber(text, "").taken();
}

// Puts the scenario's release volumes and spike flags of the warm-up months back however
// the warm-up ends, so that an error inside it cannot leave the historical volumes in place.
class WarmUpRecord {
public:
    WarmUpRecord() {
        for (int i = WarmUpFirstMonth; i <= WarmUpLastMonth; ++i) {
            vol_[i - WarmUpFirstMonth] = Physical::RelVol(i);
            spike_[i - WarmUpFirstMonth] = Physical::SpikeMonth(i);
            Physical::RelVol(i) = Physical::WarmUpRelVol(i);
            Physical::SpikeMonth(i) = basic::False;
        }
    }
    ~WarmUpRecord() {
        for (int i = WarmUpFirstMonth; i <= WarmUpLastMonth; ++i) {
            Physical::RelVol(i) = vol_[i - WarmUpFirstMonth];
            Physical::SpikeMonth(i) =
                spike_[i - WarmUpFirstMonth] != basic::False ? basic::True : basic::False;
        }
    }
    WarmUpRecord(const WarmUpRecord&) = delete;
    WarmUpRecord& operator=(const WarmUpRecord&) = delete;

private:
    std::array<float, WarmUpLastMonth - WarmUpFirstMonth + 1> vol_{};
    std::array<Boolean, WarmUpLastMonth - WarmUpFirstMonth + 1> spike_{};
};

void setClock(Integer year, Integer month) {
    StepLeftOut("Main.SetSimDate"); // seen by an observer, never left out
    SetSimDate(year, month);
}

} // namespace

std::string CheckRunYears(const std::string& startYearText, const std::string& nYearsText) {
    long start = 0, years = 0;
    if (!leadingNumber(startYearText))
        return "The start year \"" + startYearText +
               "\" is not a number. Type a calendar year "
               "from 48 to 147.";
    if (!wholeNumber(startYearText, start))
        return "The start year \"" + startYearText +
               "\" is not a year the model can use. "
               "Type a calendar year from 48 to 147.";
    if (start < RecordFirstYear || start > RecordLastYear)
        return "The input record covers the calendar years 48 to 147 (years from 98 on reuse "
               "the record from 48), so a run cannot start in year " +
               std::to_string(start) + ". Choose a start year from 48 to 147.";
    const long most = RecordLastYear - start + 1;
    const std::string limit = "From year " + std::to_string(start) + " the model can run " +
                              (most == 1 ? "1 year." : "1 to " + std::to_string(most) + " years.");
    if (!leadingNumber(nYearsText))
        return "The number of years \"" + nYearsText + "\" is not a number. " + limit;
    const std::string quoted = "The number of years to simulate, \"" + nYearsText + "\", ";
    // A number too large for a whole year count is more than the record, one below it fewer.
    if (!wholeNumber(nYearsText, years))
        years = basic::Val(nYearsText) > 0 ? most + 1 : 0;
    if (years < 1)
        return quoted + "is fewer than 1: a run simulates at least 1 year. " + limit;
    if (years > most)
        return quoted + "is more than the input record holds from year " + std::to_string(start) +
               ": at most " + std::to_string(most) + (most == 1 ? " year. " : " years. ") + limit;
    return {};
}

std::string CheckRunStart() {
    std::string refused = CheckRunYears(StatusPanel().StartYearText(), StatusPanel().NYearsText());
    if (refused.empty() && PhysicalOnly == basic::False)
        refused = Popsubs::CheckRunParameters();
    return refused;
}

void PrepareRun() {
    StopRun = basic::False;
    Step("Graphs.ClearGraphs", [] { Graphs::ClearGraphs(); });
    Step("Graphs.FormatGraphs", [] { Graphs::FormatGraphs(); });
    YearsDone = 0;
    CumMonth = 0;
    // The year's power-value loss and the angling year are this run's own: until its first
    // December the store shows none, not the last year of a run before (a physical-only run
    // has no warm-up years that would set them).
    state::ResetRunResults();
    StatusPanel().SetCurYearText(basic::Str(StartYear));
    StartYear = basic::CInt(std::nearbyint(basic::Val(StatusPanel().StartYearText())));
    CurYear = PhysicalOnly ? StartYear : Integer{93};
    NYears = basic::CInt(std::nearbyint(basic::Val(StatusPanel().NYearsText())));
    Step("Graphs.SetTimeAxis", [] { Graphs::SetTimeAxis(); });
    Step("Sediment.InitializeStorage", [] { Sediment::InitializeStorage(); });
    if (!PhysicalOnly) {
        Step("Production.ResetVegetation", [] { Production::ResetVegetation(); });
        Step("Production.ResetState", [] { Production::ResetState(); });
    }
}

void ShowSimDate(Integer month) {
    // Years from 98 on reuse the record from 48, and the panel shows the record's year.
    StatusPanel().SetCurYearText(basic::Str(CurYear <= 97 ? CurYear : HydYear));
    StatusPanel().SetMonthText(MonthName(month));
}

void RunWarmUp() {
    ui::SetHourglass(true);
    Step("Popsubs.ResetFoodRatios", [] { Popsubs::ResetFoodRatios(); });
    {
        WarmUpRecord record;
        for (Integer w = 1; w <= 2; ++w) {
            for (Integer m = 1; m <= 12; ++m) {
                setClock(w, m);
                Step("Physical.MonthlyStep", [&] { Physical::MonthlyStep(w, m); });
                Step("Production.StepTemperature", [&] { Production::StepTemperature(m); });
                Step("Production.StepOxygen", [&] { Production::StepOxygen(m); });
                Step("Production.StepAlgaeDetritus", [&] { Production::StepAlgaeDetritus(m); });
                Step("Production.StepBenthosDrift", [] { Production::StepBenthosDrift(); });
            }
            Step("Production.StepVegetationYear", [&] { Production::StepVegetationYear(w); });
            CurYear = basic::I16(CurYear + 1);
        }
    }
    ui::SetHourglass(false);
}

void RunSimulation() {
    // A message a month step raises is shown once a run; the repeats are told when the run
    // ends, is stopped or fails.
    const RunMessageScope messages;
    // The run keeps the start year it began with, whatever the panel's box says meanwhile.
    const Integer startYear = StartYear;
    if (!PhysicalOnly) {
        Integer year0 = 0;
        Step("Production.StepVegetationYear", [&] { Production::StepVegetationYear(year0); });
        RunWarmUp();
        Step("Popsubs.InitPopulations", [] { Popsubs::InitPopulations(0); });
    }
    CurYear = startYear;
    const Integer nYears = NYears;
    // The run's slot is sized for its months once, before its first month is stored.
    PrepareResults();
    for (Integer y = 1; y <= nYears; ++y) {
        for (Integer m = 1; m <= 12; ++m) {
            if (StopRun != basic::False)
                return;
            setClock(y, m);
            StepLeftOut("Main.ShowSimDate");
            ShowSimDate(m);
            Step("Physical.MonthlyStep", [&] { Physical::MonthlyStep(y, m); });
            Step("Sediment.DrawSedimentProfile", [] { Sediment::DrawSedimentProfile(); });
            Step("Production.StepTemperature", [&] { Production::StepTemperature(m); });
            if (!PhysicalOnly) {
                Step("Production.StepOxygen", [&] { Production::StepOxygen(m); });
                Step("Production.StepAlgaeDetritus", [&] { Production::StepAlgaeDetritus(m); });
                Step("Production.DrawAlgaeProfile", [&] { Production::DrawAlgaeProfile(m); });
                Step("Production.StepBenthosDrift", [] { Production::StepBenthosDrift(); });
                Step("Popsubs.StepHabitatVariables", [&] { Popsubs::StepHabitatVariables(y, m); });
                Step("Popsubs.StepHabitatSuitability",
                     [&] { Popsubs::StepHabitatSuitability(y, m); });
                Step("Popsubs.StepFoodWeb", [&] { Popsubs::StepFoodWeb(m); });
            }
            Step("Rec.MonthStep", [&] { Rec::MonthStep(m); });
            Step("Main.StoreMonthResults", [&] { StoreMonthResults(y, m); });
            Step("Graphs.UpdateGraphs", [&] { Graphs::UpdateGraphs(y, m); });
            if (StepFlags(3) != basic::False || ProfileMonth == m || ProfileMonth == 0) {
                Step("VectorMap.UpdateMaps", [&] { VectorMap::UpdateMaps(y, m); });
                Step("Profiles.UpdateProfiles", [&] { Profiles::UpdateProfiles(y, m); });
            }
            Step("DoEvents", [] { ui::DoEventsPaced(); });
        }

        // The year end: the annual values are stored and drawn in December's slot.
        StepFlags(3) = basic::True;
        StepFlags(2) = basic::False;
        if (!PhysicalOnly) {
            Step("Production.StepVegetationYear", [&] { Production::StepVegetationYear(y); });
            Step("Production.DrawVegetationProfile", [] { Production::DrawVegetationProfile(); });
            Step("Production.StepIndicatorPopsYear", [&] { Production::StepIndicatorPopsYear(y); });
            if (y == 1) {
                Step("Popsubs.InitPopulations", [] { Popsubs::InitPopulations(1); });
                Step("Popsubs.SaveBaseFoodRatios", [] { Popsubs::SaveBaseFoodRatios(); });
            }
            Step("Rec.StepAnglingYear", [&] { Rec::StepAnglingYear(y); });
            Step("Popsubs.StepYear", [&] { Popsubs::StepYear(y); });
        }
        Integer december = 12;
        Integer yearEnd = 13;
        Step("Main.StoreMonthResults", [&] { StoreMonthResults(y, december); });
        Step("Graphs.UpdateGraphs", [&] { Graphs::UpdateGraphs(y, december); });
        Step("VectorMap.UpdateMaps", [&] { VectorMap::UpdateMaps(y, december); });
        Step("Profiles.UpdateProfiles", [&] { Profiles::UpdateProfiles(y, yearEnd); });
        // A run already told to stop does not wait at its year end: it ends at the next month.
        if (PauseAtYearEnd != basic::False && StopRun == basic::False) {
            StepLeftOut("frmStatus.btPause");
            StatusPanel().PressPause();
        }
        CurYear = basic::I16(y + startYear);
    }
}

void WaitWhilePaused() {
    // Continue and Stop arrive as events like any other; between events the wait sleeps in the
    // window system, so the panel and a modal editor answer at once. A host that has no events
    // to come (headless) could never end the wait, and ends it at once.
    while (Paused != basic::False && StopRun == basic::False)
        if (!ui::WaitForEvents())
            return;
}

} // namespace Main
