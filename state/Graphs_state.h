// Graphs: what the graph windows share besides the catalogue and the graphics settings (which
// are Main's): the chart slot whose series legend is asked for, and whether a graphics setup
// has been read before.
#pragma once
#include "platform/basic/basic.h"
#include "state/state.h"

#include <string>

namespace Graphs {

KESTRAVA_STATE_MODULE(Graphs);

// The chart slot double-clicked and its window ("time_series" or "ds_profile"), for the
// series legend window.
KESTRAVA_VAR(Integer, LegendGraphIndex, state::Plain);
KESTRAVA_VAR(std::string, LegendGraphKind, state::Plain);
// A setup has been read (or defaults applied) before: later loads rebuild the windows.
KESTRAVA_VAR(Boolean, SetupLoadedOnce, state::Plain);

} // namespace Graphs
