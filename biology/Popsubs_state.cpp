// The shared state of Popsubs: every variable of its header, defined once.
#include "Popsubs.h"

namespace Popsubs {

basic::Array<float> AnglerHours;
basic::Array<float> TroutCatch;

} // namespace Popsubs
