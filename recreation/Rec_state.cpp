// The shared state of Rec: every variable of its header, defined once.
#include "Rec.h"

namespace Rec {

basic::Array<float> ReachEffort;
basic::Array<float> AngCatchByReach;
basic::Array<float> AngCPUEByReach;
basic::Array<float> AngEffortByReach;
basic::Array<Integer> PeoplePerCamp;
Integer RecMonth = 0;

} // namespace Rec
