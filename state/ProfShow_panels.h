// The panels of the reach-by-depth profile window as the submodels' drawers see them: the
// three pictures (1 algae, 2 riparian vegetation, 3 sediment) and the two choice lists.
#pragma once
#include "platform/ui/ui_picture.h"
#include "state/state.h"

namespace ReachDepth {

// Panel picture i (1..3); the window lends it its widget.
ui::Picture& DR(int i);

KESTRAVA_STATE_MODULE(ReachDepth);

// Selected entry of the storage-type list (0 eddies, 1 channel margins). The window selects
// the first entry when it fills the list, so a drawing never reads a storage type 0.
KESTRAVA_VAR(int, MorphTypeIndex, state::Plain, 0);
// Selected entry of the vegetation-type list (type - 1), -1 when the list is empty.
KESTRAVA_VAR(int, VegTypeIndex, state::Plain, -1);

// Colour class c of the panels: the legends' ramp (0 black, 1..25 the ramp); black when the
// ramp has not been built or c lies outside it.
ui::Color RampColor(int c);

} // namespace ReachDepth
