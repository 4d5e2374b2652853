// Processor: turns a release policy into a release-scenario file through the dispatch and
// routing programs, and builds the reach hydraulic tables when they are missing.
#pragma once
#include "platform/basic/basic.h"
#include "state/Processor_state.h"

#include <string>

namespace Processor {

// True when the reach hydraulic tables of the reach-breaks file exist or have been built from
// the sheet StarsOut$ of physical.xls (`rebuild`: built even though they exist). A build that
// fails is told, or its message put in `failure` when that is given.
basic::Boolean EnsureHydraulicTables(const std::string& reachBreaksFile,
                                     std::string* failure = nullptr, bool rebuild = false);

} // namespace Processor
