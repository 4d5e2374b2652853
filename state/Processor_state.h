// Processor: the dispatch and routing flows of the release policy being processed, and the
// work tables of a reach hydraulic table build.
#pragma once
#include "platform/basic/basic.h"
#include "state/state.h"

namespace Processor {

KESTRAVA_STATE_MODULE(Processor);

// Days each routing run simulates (3); only the last day is kept.
KESTRAVA_VAR(basic::Integer, USFlowDays, state::Plain);
// True when every hourly flow of the month's dispatch output is the same.
KESTRAVA_VAR(basic::Boolean, SteadyFlow, state::Plain);
// The month's hourly dispatch flows by hour of the month (hour 1 of day 1 at 1), dimensioned
// afresh by each reading of the dispatch output.
KESTRAVA_ARRAY(float, HourlyFlow, state::StepSized, basic::Bnd(0, 744));
// The routed flows of one routing run by (reach, hour of the run; hour 0 is a scratch slot),
// dimensioned afresh by each reading of the routing output.
KESTRAVA_ARRAY(float, RoutedFlow, state::StepSized, state::SimReaches,
               state::Counted(0, USFlowDays, 24));

// Build work tables by reach and class; class 0 is the origin row (stage 0, width 0).
KESTRAVA_ARRAY(float, StarsStage, state::Plain, state::Reaches, basic::Bnd(0, 12));
KESTRAVA_ARRAY(float, StarsWidth, state::Plain, state::Reaches, basic::Bnd(0, 12));
KESTRAVA_ARRAY(float, StarsVelocity, state::Plain, state::Reaches, basic::Bnd(0, 12));
// Sheet rows averaged into each cell.
KESTRAVA_ARRAY(basic::Integer, StarsCount, state::Plain, state::Reaches, basic::Bnd(0, 12));

} // namespace Processor
