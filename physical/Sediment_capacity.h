// Sediment: how much sand the eddies, channel margins and the pools and bed of each reach can
// hold, slice by slice, with their index-stage zone totals and the camping-beach band.
#pragma once
#include "physical/Sediment.h"
#include "platform/basic/basic.h"
#include "state/Sediment_state.h"

namespace Sediment {

void ComputeStorageCapacities(basic::Boolean initialise);
void ComputeEddyCapacity(int type, float density);
void ComputeMarginCapacity(int type, float density, float angle);
void ComputeBedCapacity(int type, float density);
void ComputeBeachCapacity();

// Index-stage zone 1..4 of a slice of a reach, 0 when the slice lies at or above the fourth
// index stage.
int SliceZone(int reach, int slice);

// The beach-curve point 0..50 of the eddy sand `bandSand` held in the reach's beach band:
// 50 times the band's eddy fullness. 0 for a band that can hold no sand or a base fullness of
// 0, where the curve has no scale.
basic::Integer BeachCurvePoint(int reach, float bandSand);

} // namespace Sediment
