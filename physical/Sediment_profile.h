// Sediment: the sediment panel of the reach-by-depth window (how full each reach's eddy or
// channel-margin slices are, with the month's stage range) and the sand-storage-by-slice
// window's drawing hooks.
#pragma once
#include "physical/Sediment.h"

namespace Sediment {

// Colour index 1..25 of the ramp for a slice holding `store` of a capacity `cap` (store > 0).
// A capacity recomputed to 0 or less with sand still stored counts as full.
int FullnessColorIndex(float store, float cap);

void DrawSliceStorage();
void DrawIndexStages();

} // namespace Sediment
