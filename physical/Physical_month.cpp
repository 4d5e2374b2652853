/*
 * Computes one month of the river's flows, stages, widths and sediment for the reaches of the run.
 * MonthlyStep drives it: January loads the year's release scenario, MonthFlowPeriods splits the
 * month around a spike, and VolumeBracket places each volume among the tabled ones. Each period
 * then passes through the reaches in order, updating the sediment budget and adding its share to
 * the month's tables. Results and inputs live in shared state, and the yearly loss is gathered
 * from January to December, so the months of a year must be run in order.
 */
#include "physical/Physical_month.h"

#include "platform/inputs/input_report.h"
#include "physical/morph.h"
#include "physical/morph_loaders.h"
#include "physical/Physical_hydraulics.h"
#include "physical/Physical_hydroinputs.h"
#include "physical/Physical_scenario.h"
#include "physical/Sediment.h"
#include "physical/Sediment_budget.h"
#include "physical/Sediment_capacity.h"
#include "physical/Sediment_parfile.h"
#include "platform/ui/ui_host.h"
#include "state/Main_messages.h"
#include "state/Main_state.h"
#include "state/Production_state.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

namespace Physical {

using basic::Array;
using basic::Integer;

// Looks for the first tabled volume above the given one, so the table must rise. Between 400 and
// 600, a volume of 450 gives dv_ 200 and dx_ 50. A volume equal to an entry moves on to the next
// interval, and NaN ends in the last one.
VolumeBracket::VolumeBracket(const Array<float>& volumes, float volume) {
    while (k_ <= 6 && !(volume < volumes(k_)))
        ++k_;
    if (k_ > 6)
        k_ = 6; // at or above the largest volume: along the two largest
    // Below the smallest tabled volume the interval starts at volume 0.
    const float v0 = k_ == 1 ? 0.0f : volumes(k_ - 1);
    // An interval of no width is marked, since dv_ is then 0 and cannot serve as a divisor.
    flat_ = volumes(k_) == v0;
    dv_ = volumes(k_) - v0;
    dx_ = volume - v0;
}

// Searches the volume table on each call. Loops that read many values at one volume should build a
// VolumeBracket once and pass it, as MonthlyStep does.
float InterpByVolume(const Array<float>& table, int month, float volume) {
    return InterpByVolume(VolumeBracket(MonRelVol, volume), table, month);
}

namespace {

// How a year that cannot load its own scenario goes on: on the tables last read, named.
std::string goesOnWithLoadedScenario() {
    if (LoadedScenarioFile.empty())
        return "The run goes on with no release scenario loaded.";
    return "The run goes on with the release scenario already loaded, " + LoadedScenarioFile + ".";
}

} // namespace

void LoadYearScenario(Integer& year) {
    const Integer code = DiurnalCode(Main::CurYear);
    // Year 1 reads the file even when the code matches the loaded one; later years read only when
    // the code changes.
    if (code != LoadedScenario || year == 1) {
        // The range is tested before the list is indexed, so a code outside it never reaches
        // DiurnalScenario.
        if (code < 1 || code > NDiurnalScenarios || DiurnalScenario(code).empty()) {
            // The experimental release sequence gave this year no pattern the list holds (a
            // damaged row is kept as 0): there is no file to look for.
            Main::RunMessage("Years without a diurnal pattern", "code " + std::to_string(code),
                             "The experimental release sequence " + Main::ExpFile +
                                 " gives the calendar year " + std::to_string(Main::CurYear) +
                                 " the diurnal pattern " + std::to_string(code) +
                                 ", which the pattern list diurnal_scenarios.txt (patterns 1 to " +
                                 std::to_string(NDiurnalScenarios) + ") does not hold. " +
                                 goesOnWithLoadedScenario());
            return;
        }
        const std::string file = DiurnalScenario(code) + ".sts";
        try {
            // The code is recorded only after a successful read. After a failure it still differs
            // from the year's code, so the next year with that pattern tries the file again.
            if (ReadScenarioFile(file))
                LoadedScenario = code;
        } catch (const std::exception& e) {
            // Only a missing file lets the run go on; other errors pass to the caller.
            if (!inputs::isMissingFile(e))
                throw;
            // A pattern not yet processed: the year runs on the tables as they stand, and the
            // analyst hears of each missing file once a run.
            Main::RunMessage("Missing release-scenario files", file,
                             "The release-scenario file " + file +
                                 " of the year's diurnal pattern is missing (looked for in " +
                                 basic::CurDir() + "). " + goesOnWithLoadedScenario());
        }
    }
}

// Gives one period for a month without a spike, or three: the days before it, the spike, and the
// days after it. The early returns leave the whole volume in a single period.
FlowPeriods MonthFlowPeriods(int month) {
    FlowPeriods p;
    p.volume = RelVol(Main::HydMonth);
    // The spike flag is looked up by RunHydMonth but the volume by HydMonth; the two indices must
    // not be swapped.
    if (SpikeMonth(Main::RunHydMonth) == basic::False)
        return p;
    const float days = Main::DaysInMonth(month);
    // A spike starting on day 5 has 4 days before it; a start day of 1 or less has none.
    const int before = std::max(0, SpikeStDay - 1);
    int spikeDays = std::max(0, static_cast<int>(SpikeDur));
    float spikeVol = SpikeVol;
    // A 7-day spike from day 28 of a 30-day month has 27 days before it, and 27 + 7 passes 30, so
    // 3 days remain.
    if (before + spikeDays > days) {
        // The spike runs past the month's end: it ends with the month, and only its days
        // within the month release their share of the spike's volume.
        const int within = std::max(0, static_cast<int>(days) - before);
        // Told once a run for each spike setting and month length.
        Main::RunMessage("Spikes cut at the month's end",
                         "day " + std::to_string(SpikeStDay) + " for " +
                             std::to_string(SpikeDur) + " days in " +
                             std::to_string(static_cast<int>(days)) + "-day months",
                         "The spike of " + std::to_string(SpikeDur) + " days from day " +
                             std::to_string(SpikeStDay) + " runs past the end of " +
                             Main::MonthName(month) + " (" +
                             std::to_string(static_cast<int>(days)) +
                             " days). It is cut at the month's end: " +
                             std::to_string(within) + " spike days.");
        // The volume is cut in the same proportion as the days: 3 of 7 days release 3/7 of it.
        // This must use the old spikeDays, before the next line replaces it.
        spikeVol = spikeDays > 0 ? SpikeVol * static_cast<float>(within) / spikeDays : 0.0f;
        spikeDays = within;
    }
    if (spikeDays == 0)
        return p;
    const float rest = p.volume - spikeVol;
    // The spike must leave some volume for the other days. The negated test also catches NaN,
    // which a plain "rest <= 0" would let through.
    if (!(rest > 0)) {
        Main::RunMessage("Spikes eliminated", Main::MonthName(month),
                         "Spike volume > total release volume for this month. Spike flow "
                         "eliminated.");
        return p;
    }
    p.n = 3;
    p.spike = true;
    // Shares of the month's days: a 6-day spike from day 4 of a 30-day month gives 0.1, 0.2 and
    // 0.7.
    p.f[1] = before / days;
    p.f[2] = spikeDays / days;
    // A spike that ends with the month gets an exact 0, because rounding in 1 - (f1 + f2) could
    // leave a tiny share that MonthlyStep would run as a real period.
    p.f[3] = before + spikeDays == days ? 0.0f : 1 - (p.f[1] + p.f[2]);
    // From here volume means the release outside the spike, shared by periods 1 and 3.
    p.volume = rest;
    p.spikeVolume = spikeVol;
    return p;
}

void SetReferenceSlices() {
    for (int r = Main::FirstReach; r <= Main::LastReach; ++r)
        for (int z = 1; z <= 4; ++z) {
            const float stage = Interpolate(QTab, StageTab, r, IndSliceKCFS(z));
            // Slices count from 1: with 2-foot slices a stage of 5 feet gives Int(2.5) + 1 = 3.
            IndSlice(r, z) = static_cast<float>(basic::Int(stage / SliceThick) + 1);
        }
    Sediment::ComputeStorageCapacities(basic::False);
}

// Runs the month's periods over the reaches. Means are summed with each period's share of days as
// weight, while highs and lows are compared across periods without weights.
void MonthlyStep(Integer& year, Integer& month) {
    if (month == 1) {
        LoadYearScenario(year);
        AnnLossAcc = 0;
    }
    // Until a scenario file is read the tables are empty; they then give no flows.
    if (!PowerValue.IsDimensioned() || !ScenDailyFlow.IsDimensioned() ||
        !ScenHourlyFlow.IsDimensioned())
        DimScenarioTables();
    const FlowPeriods periods = MonthFlowPeriods(month);
    const float V = periods.volume;

    // The dam's outflow: the pre-dam record while it applies, else the set concentration.
    float conc, sandShare;
    if (Sediment::HistMVDSSConc != basic::False && Main::CurYear < 63) {
        conc = MainSed(Main::FirstReach, Main::HydMonth);
        sandShare = Sediment::PreMVDPropSand;
    } else {
        conc = Sediment::MVDSSConc;
        sandShare = Sediment::PostMVDPropSand;
    }
    // The sand share splits one concentration in two: 100 mg/L with a share of 0.4 gives 40 of
    // sand and 60 of fines, each then converted from mg/L.
    Sediment::SedConc(1, 1) = basic::DivS(conc * sandShare, morph::MgLPerGFt3);
    Sediment::SedConc(2, 1) = basic::DivS((1 - sandShare) * conc, morph::MgLPerGFt3);

    const int hm = Main::HydMonth;
    const float maxStageStart = NSlices * SliceThick;
    TableLookup& stageAt = StageAtFlow;
    TableLookup& widthAt = WidthAtStage;
    stageAt.Set(QTab, StageTab);
    widthAt.Set(StageTab, WidthTab);
    // Every reach's daily and hourly flows of the month lie at the month's volume.
    const VolumeBracket byV(MonRelVol, V);
    // Marks the first period that has days, which is not always period 1: a spike from day 1
    // leaves that one empty, and the resets below must still happen once.
    bool first = true;
    for (int i = 1; i <= periods.n; ++i) {
        const float fi = periods.f[i];
        if (!(fi > 0))
            continue; // a spike from day 1, or to the month's end, leaves a period of no days
        const bool spike = periods.spike && i == 2;
        // Outside the spike the volume is divided by days: with shares 0.2 and 0.6 a V of 800
        // gives 200 and 600. The divisor is above 0 because fi is one of its terms.
        const float Vi = spike ? periods.spikeVolume
                         : periods.n == 1
                             ? V
                             : fi * V / (periods.f[1] + periods.f[3]);
        const VolumeBracket byVi(MonRelVol, Vi);
        // The difference is taken without its sign, so a gain against the no-action value adds to
        // the sum just as a loss does.
        AnnLossAcc += fi * std::fabs(InterpByVolume(byVi, PowerValue, month) -
                                     InterpByVolume(byVi, NoActionPowerValue, month));
        if (month == 12)
            AnnLoss = AnnLossAcc;

        for (Integer r = Main::FirstReach; r <= Main::LastReach; ++r) {
            // The highs start low and the lows start high, so that the first hours replace them.
            float hiStage = 0, hiFlow = 0, loFlow = 1000000, loStage = maxStageStart;
            // These lines are views into HourlyStage, so the sums written through them are the
            // stored results.
            const basic::Line<float> hourlyOn = HourlyStage.line(1, r).Within(1, 24);
            const basic::Line<float> hourlyOff = HourlyStage.line(2, r).Within(1, 24);
            if (first) {
                MonFlow(r) = MonMaxFlow(r) = MonMaxStage(r) = MonWidth(r) = 0;
                MonSedConc(1, r) = MonSedConc(2, r) = 0;
                for (int h = 1; h <= 24; ++h)
                    hourlyOn[h] = hourlyOff[h] = 0;
                MonMinFlow(r) = MonMinStage(r) = 1000000;
            }
            const float trib = morph::CumTribFlow(r, hm);
            // During the spike each reach carries the spike's magnitude alone; otherwise the
            // scenario's daily flow is joined by the tributary inflow gathered down to the reach.
            const float Q = spike ? SpikeMag : InterpDailyFlow(byV, ScenDailyFlow, month, r) + trib;
            const float S = stageAt(r, Q);
            const float W = widthAt(r, S);
            // The tributaries' flow by day and by night.
            const float onTrib = trib * 6 / 7, offTrib = trib / 7;
            // Sized 25 so that hours index directly as 1 to 24. They are filled only outside the
            // spike and must not be read during it.
            float onScen[25], offScen[25];
            if (!spike) {
                InterpHourlyFlows(byV, ScenHourlyFlow, 1, month, r, onScen);
                InterpHourlyFlows(byV, ScenHourlyFlow, 2, month, r, offScen);
            }
            float stage[3][25];
            for (int h = 1; h <= 24; ++h) {
                float on, off;
                if (spike) {
                    on = off = SpikeMag;
                    loFlow = hiFlow = SpikeMag;
                } else {
                    // A tributary flow of 700 adds 600 here and 100 to the second series.
                    on = onScen[h] + onTrib;
                    off = offScen[h] + offTrib;
                    if (on > hiFlow)
                        hiFlow = on;
                    if (on < loFlow)
                        loFlow = on;
                }
                stage[1][h] = stageAt(r, on);
                stage[2][h] = stageAt(r, off);
                for (int d = 1; d <= 2; ++d) {
                    if (stage[d][h] > hiStage)
                        hiStage = stage[d][h];
                    if (stage[d][h] < loStage)
                        loStage = stage[d][h];
                }
            }

            Sediment::UpdateReachBudget(r, month, fi, Q, hiStage, hiFlow);

            // The shares of the days act as weights: 40000 for 0.2 of the month and 10000 for 0.8
            // give a mean of 16000.
            MonFlow(r) += fi * Q;
            MonWidth(r) += fi * W;
            if (hiFlow > MonMaxFlow(r))
                MonMaxFlow(r) = hiFlow;
            if (loFlow < MonMinFlow(r))
                MonMinFlow(r) = loFlow;
            if (hiStage > MonMaxStage(r)) {
                MonMaxStage(r) = hiStage;
                // The width is looked up only when the month's highest stage moves, so the two
                // always belong to the same stage.
                WidthAtMaxStage(r) = widthAt(r, hiStage);
            }
            if (loStage < MonMinStage(r)) {
                MonMinStage(r) = loStage;
                WidthAtMinStage(r) = widthAt(r, loStage);
            }
            // The concentrations are read after UpdateReachBudget has run for this reach and
            // period; keep that order.
            for (int k = 1; k <= 2; ++k)
                MonSedConc(k, r) += Sediment::SedConc(k, r) * fi;
            for (int h = 1; h <= 24; ++h) {
                // The hourly stages end as the month's day-weighted mean for each hour, which is
                // why they had to start from 0.
                hourlyOn[h] += stage[1][h] * fi;
                hourlyOff[h] += stage[2][h] * fi;
            }
        }
        first = false;
    }
}

} // namespace Physical
