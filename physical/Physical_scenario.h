// Physical: the release-scenario tables — the dam's flow limits and, for six reference monthly
// release volumes and each month, the power value and the daily and hourly flows by reach —
// and the reading of a release-scenario file (.sts) into them.
#pragma once
#include "physical/Physical.h"
#include "platform/basic/basic.h"

#include <string>

namespace Physical {

extern std::string ScenDesc;
extern float MaxDailyFlow; // highest release flow, cfs
extern float DownRamp;     // cfs per hour
extern float UpRamp;       // cfs per hour
// True: the maximum daily flow change of each month follows the release volume.
extern basic::Boolean FlexiFlowFlag;
// (0 To 2, 0 To 3): row r of field 1 a release volume threshold (acre-feet), of field 2 the
// maximum daily flow change (cfs) that applies below it.
extern basic::Array<basic::Long> FlexiFlow;
extern basic::Array<float> MaxDailyFlowChange; // (0 To 12) cfs by month
extern basic::Array<float> MinDailyFlow;       // (0 To 12 month, 0 To 24 hour) cfs
extern basic::Array<float> MonRelVol;          // (0 To 6) reference volumes, ascending
extern basic::Array<float> PowerValue;         // (0 To 12 month, 0 To 6 volume) $
// PowerValue as the no-action scenario "noaction.sts" last gave it: the baseline of the
// power-value loss.
extern basic::Array<float> NoActionPowerValue;
extern basic::Array<float> ScenDailyFlow; // (0 To 12, 0 To 6, 0 To NReaches) cfs
extern basic::Array<float>
    ScenHourlyFlow; // (0 To 2 day type, 0 To 12, 0 To 6, 0 To NReaches, 0 To 24)

// Re-dimensions ScenDailyFlow, ScenHourlyFlow and PowerValue for the reach table (all zero).
void DimScenarioTables();

} // namespace Physical
