// The shared state of Physical: every variable of its header, defined once.
#include "Physical.h"

namespace Physical {

basic::Array<float> MonWidth;
basic::Array<float> WidthAtMaxStage;
basic::Array<float> WidthAtMinStage;
basic::Array<float> HourlyStage;
basic::Array<float> MainSed;
basic::Array<float> MainTemp;
// WriteHabFile fills this by reach and slice: the width gained over the slice below, times reach
// miles, times 5280; a negative gain is stored as 0.
basic::Array<float> SliceArea;
basic::Array<float> SliceWidth;
basic::Array<float> SliceQ;
basic::Array<float> MonFlow;
basic::Array<float> MonMaxFlow;
basic::Array<float> MonMinFlow;
basic::Array<float> MonMaxStage;
basic::Array<float> MonMinStage;
basic::Array<float> MonSedConc;
basic::Array<float> IndSlice;
Integer NSlices = 0;
// Slice s is measured at stage s * SliceThick, so with 0.5 the third slice takes its width at
// stage 1.5.
float SliceThick = 0;
basic::Array<float> RelVol{basic::Bnd(0, 600)};
basic::Array<Boolean> SpikeMonth{basic::Bnd(0, 600)};
// Indexed from 541 to 565, not from 0 or 1.
basic::Array<float> WarmUpRelVol{basic::Bnd(541, 565)};
basic::Array<std::string> DiurnalScenario{basic::Bnd(0, 10)};
Integer NDiurnalScenarios = 0;
basic::Array<float> IndSliceKCFS{basic::Bnd(1, 4)};
float SpikeMag = 0;
Integer SpikeDur = 0;
Integer SpikeStDay = 0;
Integer TraceNo = 0;

} // namespace Physical
