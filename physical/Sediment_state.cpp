// The shared state of Sediment: every variable of its header, defined once.
#include "Sediment.h"

namespace Sediment {

basic::Array<Integer> BeachMax;
basic::Array<float> BeachCurve;
basic::Array<Integer> BeachSliceLo;
basic::Array<Integer> BeachSliceHi;
basic::Array<float> SandStore;
basic::Array<float> BedCap20K;
basic::Array<float> SedBudgetError;
basic::Array<float> SedConc;

} // namespace Sediment
