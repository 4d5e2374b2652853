// Legend: the colour legends of the maps, one per catalogue series, and the continuous ramp.
#pragma once
#include "platform/basic/basic.h"
#include "state/Main_state.h"
#include "state/state.h"

#include <string>

namespace Legend {

KESTRAVA_STATE_MODULE(Legend);

// How the reaches of a map are coloured for one series: by categories (ScaleType 1, colour i
// up to breakpoint i) or on the ramp between Lower and Upper (ScaleType 0).
struct LegendRec {
    float Lower = 0;
    float Upper = 0;
    basic::Array<Long> Colors;  // (1 To NCat) red + 256 green + 65536 blue
    basic::Array<float> Breaks; // (1 To NCat) upper breakpoint of each category, ascending
    std::string Name;
    Integer ScaleType = 0;
    Integer NCat = 0;
};

// Legend number k (1-based, as the map slots count) is Legends(k - 1). Its count NLegends, its
// keys LegGraphId and LegSet and the dump flags DumpVarSel are Main's.
KESTRAVA_ARRAY(LegendRec, Legends, state::Plain, state::Counted(0, Main::NLegends, 1, -1));
// The last reading of the legend file stopped before its end: the legends it could not give
// take the catalogue's defaults for the session, and start-up does not write the file over
// the ones a user may still mend by hand.
KESTRAVA_VAR(Boolean, LegendFileCut, state::Plain);
// (0) black, (1)..(25) the continuous ramp; built by BuildColorRamp when the maps are set up.
KESTRAVA_ARRAY(Long, RampPalette, state::Plain, basic::Bnd(0, 25));

// ---- the legend editor --------------------------------------------------------------------
KESTRAVA_VAR(Integer, CurLegend, state::Plain); // 0-based index of the legend the editor shows
// Kept from one opening of the editor to the next: the colour last picked from its palette and
// the category count last entered.
KESTRAVA_VAR(Long, EditorPickedColor, state::Plain);
KESTRAVA_VAR(Integer, EditorCategoryCount, state::Plain);

} // namespace Legend
