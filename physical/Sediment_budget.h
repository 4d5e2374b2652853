// Sediment: the sand budget of one reach and flow period — tributary and upstream sand routed
// into the eddies, channel margins and bed, eroded and passed down slice by slice, the
// outflow's concentrations, and the reach's mass balance.
#pragma once
#include "physical/Sediment.h"
#include "platform/basic/basic.h"

namespace Sediment {

// Eddy and channel-margin sand by index-stage zone (1 To 2, FirstReach To LastReach, 1 To 4),
// rebuilt every flow period.
extern basic::Array<float> ZoneStore;

// Budget parameters (the physical parameter file).
extern basic::Array<float> SandDest; // (0 To 3) share of incoming sand to eddies, margins, bed
extern float ErodeRate;              // share of the stored mass lost per month under water
extern float WindErodeRate;          // ... above the period's highest stage
extern basic::Boolean FullAdjustErode; // erosion scaled by the storage's fullness
extern float RelStoreHalfSat; // cfs above a slice's discharge that halves what it can hold
extern float RelStoreSlope;

// reach, month 1..12, the period's share of the month, its daily flow (cfs), highest hourly
// stage (ft) and peak hourly flow (cfs).
void UpdateReachBudget(basic::Integer reach, basic::Integer month, float share, float flow,
                       float highestStage, float peakFlow);
void AddToZoneStorage(int type, int reach, int slice);

// The highest-stage slice of a period: the slice the stage stands in, kept within the slices.
int HighestStageSlice(float highestStage);

} // namespace Sediment
