// Physical: the month's flows, stages and widths by reach, the release record and the year's
// plan of release patterns, the reach hydraulic tables, the release-scenario tables and the
// year's power-value loss.
#pragma once
#include "platform/basic/basic.h"
#include "state/state.h"

#include <string>

namespace Physical {

KESTRAVA_STATE_MODULE(Physical);

// ---- per-reach arrays, sized by the reach table -----------------------------
KESTRAVA_ARRAY(float, MonWidth, state::Preview, state::Reaches);
KESTRAVA_ARRAY(float, WidthAtMaxStage, state::Preview, state::Reaches);
KESTRAVA_ARRAY(float, WidthAtMinStage, state::Preview, state::Reaches);
// By (day type, reach, hour)
KESTRAVA_ARRAY(float, HourlyStage, state::Preview, basic::Bnd(0, 2), state::Reaches,
               basic::Bnd(0, 24));
// By (reach, record month)
KESTRAVA_ARRAY(float, MainSed, state::Plain, state::Reaches, basic::Bnd(0, 600));
KESTRAVA_ARRAY(float, MainTemp, state::Plain, state::Reaches, basic::Bnd(0, 600));
KESTRAVA_ARRAY(float, SliceArea, state::Plain, state::Reaches, state::Slices(1));
KESTRAVA_ARRAY(float, SliceWidth, state::Plain, state::Reaches, state::Slices(0));
KESTRAVA_ARRAY(float, SliceQ, state::Plain, state::Reaches, state::Slices(0));
KESTRAVA_ARRAY(float, MonFlow, state::Preview, state::Reaches);
KESTRAVA_ARRAY(float, MonMaxFlow, state::Preview, state::Reaches);
KESTRAVA_ARRAY(float, MonMinFlow, state::Preview, state::Reaches);
KESTRAVA_ARRAY(float, MonMaxStage, state::Preview, state::Reaches);
KESTRAVA_ARRAY(float, MonMinStage, state::Preview, state::Reaches);
// By (size class, reach)
KESTRAVA_ARRAY(float, MonSedConc, state::Preview, basic::Bnd(0, 2), state::Reaches);
// By (reach, index discharge)
KESTRAVA_ARRAY(float, IndSlice, state::Plain, state::Reaches, basic::Bnd(0, 4));

// ---- the stage table ----------------------------------------------------------------------
// Rows of the stage table: 12 while the hydraulic-model sheet is read and the slices are
// built, 13 once the stage table is written or read (the zero row and the twelve classes).
KESTRAVA_VAR(Integer, NQClass, state::Plain, 12);
// Stage table by reach and row, row 1 the zero row: the discharge (cfs), the stage (ft) and
// the wetted width (ft).
KESTRAVA_ARRAY(float, QTab, state::Plain, state::Reaches, basic::Bnd(1, 13));
KESTRAVA_ARRAY(float, StageTab, state::Plain, state::Reaches, basic::Bnd(1, 13));
KESTRAVA_ARRAY(float, WidthTab, state::Plain, state::Reaches, basic::Bnd(1, 13));

// ---- state that start-up, the warm-up and the run-control panel set ----------------------
KESTRAVA_VAR(Integer, NSlices, state::Preview); // stage slices per reach (50)
KESTRAVA_VAR(float, SliceThick, state::Plain); // feet per slice (2)
// Release record by record month and the historical volumes of years 93 and 94,
// which the warm-up of a whole-model run puts in place of the scenario's.
KESTRAVA_ARRAY(float, RelVol, state::Plain, basic::Bnd(0, 600));
KESTRAVA_ARRAY(Boolean, SpikeMonth, state::Plain, basic::Bnd(0, 600));
KESTRAVA_ARRAY(float, WarmUpRelVol, state::Plain, basic::Bnd(541, 565));
// Names of the diurnal release patterns (1 To 10).
KESTRAVA_ARRAY(std::string, DiurnalScenario, state::Plain, basic::Bnd(0, 10));
KESTRAVA_VAR(Integer, NDiurnalScenarios, state::Plain);
KESTRAVA_ARRAY(float, IndSliceKCFS, state::Plain, basic::Bnd(1, 4)); // index discharges, cfs
KESTRAVA_VAR(float, SpikeMag, state::Plain); // spike flow, cfs
KESTRAVA_VAR(Integer, SpikeDur, state::Plain); // spike days
KESTRAVA_VAR(Integer, SpikeStDay, state::Plain); // first day of the spike
KESTRAVA_VAR(Integer, TraceNo, state::Plain); // column of the hydrology trace in use
// True when the spike months come from the spike sheet of the loaded trace, False when the
// analyst sets them; the policy editor shows the matching option when it opens.
KESTRAVA_VAR(Boolean, RWSpikeFlag, state::Plain);

// ---- the experimental release sequence and the year's release volumes ---------------------
// Experimental monthly dam outflow temperature, deg C.
KESTRAVA_ARRAY(float, ExpTemp, state::Plain, basic::Bnd(0, 12));
// By two-digit calendar year (used 48..147): the year uses ExpTemp.
KESTRAVA_ARRAY(Boolean, ExpTempYear, state::Plain, basic::Bnd(48, 148));
// By year: the index into DiurnalScenario of the year's release pattern; 0 when the sequence
// named no pattern for the year.
KESTRAVA_ARRAY(Integer, DiurnalCode, state::Plain, basic::Bnd(48, 148));
// By year: the sum of the year's monthly release volumes, acre-feet.
KESTRAVA_ARRAY(float, AnnRelVol, state::Plain, basic::Bnd(48, 148));

KESTRAVA_VAR(std::string, ScenDesc, state::Preview);
// The release-scenario file whose tables were last read into the scenario tables ("" before
// any), so that a year that cannot load its own can say which scenario it runs on.
KESTRAVA_VAR(std::string, LoadedScenarioFile, state::Preview);
KESTRAVA_VAR(float, MaxDailyFlow, state::Preview); // highest release flow, cfs
KESTRAVA_VAR(float, DownRamp, state::Preview); // cfs per hour
KESTRAVA_VAR(float, UpRamp, state::Preview); // cfs per hour
// True: the maximum daily flow change of each month follows the release volume.
KESTRAVA_VAR(basic::Boolean, FlexiFlowFlag, state::Preview);
// By (field, row): row r of field 1 a release volume threshold (acre-feet), of field 2 the
// maximum daily flow change (cfs) that applies below it.
KESTRAVA_ARRAY(basic::Long, FlexiFlow, state::Preview, basic::Bnd(0, 2), basic::Bnd(0, 3));
KESTRAVA_ARRAY(float, MaxDailyFlowChange, state::Preview, basic::Bnd(0, 12)); // cfs by month
// Cfs by (month, hour)
KESTRAVA_ARRAY(float, MinDailyFlow, state::Preview, basic::Bnd(0, 12), basic::Bnd(0, 24));
KESTRAVA_ARRAY(float, MonRelVol, state::Preview, basic::Bnd(0, 6)); // reference volumes, ascending
// The flow tables of the scenario by month and reference volume: empty until a scenario file
// is read or processed, which fills them whole.
// $ by (month, volume)
KESTRAVA_ARRAY(float, PowerValue, state::Preview | state::StepSized, basic::Bnd(0, 12),
               basic::Bnd(0, 6));
// PowerValue as the no-action scenario "noaction.sts" last gave it: the baseline of the
// power-value loss.
KESTRAVA_ARRAY(float, NoActionPowerValue, state::Preview, basic::Bnd(0, 12), basic::Bnd(0, 6));
// cfs by (month, volume, reach)
KESTRAVA_ARRAY(float, ScenDailyFlow, state::Preview | state::StepSized, basic::Bnd(0, 12),
               basic::Bnd(0, 6), state::ReachesFrom(0));
// cfs by (day type, month, volume, reach, hour)
KESTRAVA_ARRAY(float, ScenHourlyFlow, state::Preview | state::StepSized, basic::Bnd(0, 2),
               basic::Bnd(0, 12), basic::Bnd(0, 6), state::ReachesFrom(0), basic::Bnd(0, 24));

// ---- the monthly hydrograph and tributary input editor ---------------------------------
// A series of the editor: 1 the dam's monthly release volume (acre-feet), 2 and 3 the inflow
// of the first and second tributary (cfs).
struct HydrographSeries {
    basic::Array<float> values{basic::Bnd(0, 3), basic::Bnd(0, 600)};
    basic::Long yMax[4] = {0, 2000000, 100, 3000};
    basic::Integer seqType[4] = {0, 1, 1, 1}; // 1 record, 2 user one-year, 3 one year repeated
    basic::Integer repYear[4] = {0, 70, 70, 70};
    int current = 1;
    bool drawing = false;
    int lastX = 0;
};
// The editor's series, kept from one opening of the editor to the next.
KESTRAVA_VAR(HydrographSeries, EditorSeries, state::Plain);

// The spike's volume (acre-feet), released at SpikeMag for SpikeDur days from SpikeStDay.
KESTRAVA_VAR(float, SpikeVol, state::Preview);
// The year's power-value loss against the no-action scenario ($), set each December from the
// running sum of the year's months; until a run's first December it shows none.
KESTRAVA_VAR(float, AnnLoss, state::Preview | state::RunResult);
KESTRAVA_VAR(float, AnnLossAcc, state::Preview);
// The diurnal-pattern code whose scenario file is in the scenario tables (0: none read yet).
KESTRAVA_VAR(basic::Integer, LoadedScenario, state::Preview);

} // namespace Physical
