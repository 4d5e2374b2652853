// Sediment: the physical parameter file (.phy) — the dam's sediment settings, the user's
// one-year flow pattern, every sand-budget and capacity parameter and the camping-beach
// curves of each reach.
#pragma once
#include "physical/Sediment.h"
#include "platform/basic/basic.h"

namespace Sediment {

// (0 To 3 series, 1 To 12 month): series 1 the dam's monthly release volumes (acre-feet),
// series 2 on the flows (cfs) of the tributaries in order.
extern basic::Array<float> UserMonSeq;
extern float MaxRelSeasonAdjust;      // million acre-feet
extern basic::Boolean RelativeSeasonal;
extern float MVDSSConc;               // mg/L in the dam's outflow, when no record applies
extern float PreMVDPropSand;          // sand share of the pre-dam record's sediment
extern float PostMVDPropSand;         // sand share of MVDSSConc
extern basic::Boolean HistMVDSSConc;  // the pre-dam years (before 63) take the record

} // namespace Sediment
