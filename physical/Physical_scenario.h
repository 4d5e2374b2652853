// Physical: the release-scenario tables — the dam's flow limits and, for six reference monthly
// release volumes and each month, the power value and the daily and hourly flows by reach —
// and the reading of a release-scenario file (.sts) into them.
#pragma once
#include "physical/Physical.h"
#include "platform/basic/basic.h"
#include "state/Physical_state.h"

#include <string>

namespace Physical {

// Dimensions PowerValue, ScenDailyFlow and ScenHourlyFlow afresh (all zero) as declared, for
// the current reach table.
void DimScenarioTables();

// Reads the release-scenario file `path` as ReadScenarioFile does, for the simulated reaches,
// without loading it or telling anything: raises the reader's refusal (naming the line) when
// the monthly hydrology step could not use the file.
void CheckScenarioFile(const std::string& path);

} // namespace Physical
