// The reach lists of the windows (run panel, release policy, cross sections, tributary habitat),
// filled from the reach table.
#pragma once
#include "state/Main_windows.h"

#include <string>

namespace Main {

// Fills a window's reach list with one line per simulated reach and selects the first.
void FillReachCombo(ReachListView& combo);
// A simulated reach as its line in those lists names it: "1 / Ruvo Ferry".
std::string ListedReach(int r);

} // namespace Main
