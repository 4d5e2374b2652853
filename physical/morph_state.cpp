// The shared state of morph: every variable of its header, defined once.
#include "morph.h"

namespace morph {

basic::Array<std::string> TribName;
basic::Array<float> TribFlow;
basic::Array<float> TribFlowOrig;
basic::Array<float> CumTribFlow;
basic::Array<float> TribSedConc;
basic::Array<float> TribSedConcOrig;
basic::Array<float> TribAccessLength;
basic::Array<float> TribHabMax;
basic::Array<float> TribHabCurve;
basic::Array<Integer> NBackwaters;
basic::Array<Integer> NEddies;
basic::Array<Integer> NChanMargins;
basic::Array<float> SliceSubstrate;

} // namespace morph
