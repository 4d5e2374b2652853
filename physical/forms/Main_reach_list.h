// The reach lists of the windows (run panel, release policy, cross sections, tributary habitat),
// filled from the reach table.
#pragma once
#include "state/Main_windows.h"

namespace Main {

// Fills a window's reach list with one line per simulated reach and selects the first.
void FillReachCombo(ReachListView& combo);

} // namespace Main
