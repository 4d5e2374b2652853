// Sediment: the physical parameter file (.phy) — the dam's sediment settings, the user's
// one-year flow pattern, every sand-budget and capacity parameter and the camping-beach
// curves of each reach.
#pragma once
#include "physical/Sediment.h"
#include "platform/basic/basic.h"
#include "state/Sediment_state.h"

namespace Sediment {

} // namespace Sediment
