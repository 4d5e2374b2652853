// Sediment: the sand budget of one reach and flow period — tributary and upstream sand routed
// into the eddies, channel margins and bed, eroded and passed down slice by slice, the
// outflow's concentrations, and the reach's mass balance.
#pragma once
#include "physical/Sediment.h"
#include "platform/basic/basic.h"
#include "state/Sediment_state.h"

namespace Sediment {

// reach, month 1..12, the period's share of the month, its daily flow (cfs), highest hourly
// stage (ft) and peak hourly flow (cfs).
void UpdateReachBudget(basic::Integer reach, basic::Integer month, float share, float flow,
                       float highestStage, float peakFlow);
void AddToZoneStorage(int type, int reach, int slice);

// The highest-stage slice of a period: the slice the stage stands in, kept within the slices.
int HighestStageSlice(float highestStage);

} // namespace Sediment
