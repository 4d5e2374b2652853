// Processor: the dispatch and routing flows of the release policy being processed, and the
// work tables of a reach hydraulic table build.
#pragma once
#include "platform/basic/basic.h"
#include "state/state.h"

namespace Processor {

inline constexpr const char* StateModule = "Processor";

// Days each routing run simulates (3); only the last day is kept.
KESTRAVA_VAR(basic::Integer, USFlowDays, state::Plain);
// True when every hourly flow of the month's dispatch output is the same.
KESTRAVA_VAR(basic::Boolean, SteadyFlow, state::Plain);
// The month's hourly dispatch flows (0 To 744, hour 1 of day 1 at 1), then the routed flows of
// one routing run (FirstReach To LastReach, 0 To USFlowDays * 24; hour 0 is a scratch slot):
// dimensioned by each step for what it holds.
KESTRAVA_ARRAY(float, HourlyFlow, state::Plain);

// Build work tables by reach and class; class 0 is the origin row (stage 0, width 0).
KESTRAVA_ARRAY(float, StarsStage, state::Plain, state::Reaches, basic::Bnd(0, 12));
KESTRAVA_ARRAY(float, StarsWidth, state::Plain, state::Reaches, basic::Bnd(0, 12));
KESTRAVA_ARRAY(float, StarsVelocity, state::Plain, state::Reaches, basic::Bnd(0, 12));
// Sheet rows averaged into each cell.
KESTRAVA_ARRAY(basic::Integer, StarsCount, state::Plain, state::Reaches, basic::Bnd(0, 12));

} // namespace Processor
