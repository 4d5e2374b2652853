// Processor: writing a release-scenario file (.sts) from the scenario tables, the header once
// and then one block per reference volume and month.
#pragma once
#include "physical/Processor.h"
#include "platform/basic/basic.h"

#include <string>

namespace Processor {

// Opens `path` on `out` (replacing the file) and writes the flow limits, the minimum flows,
// the reference volumes and the column headings. The caller keeps the file open.
void WriteScenarioHeader(const std::string& path, basic::TextOut& out);
// Writes the block of one month at one reference volume: its power value and one line of
// flows per simulated reach.
void WriteScenarioBlock(int month, int volumeIndex, basic::TextOut& out);

} // namespace Processor
