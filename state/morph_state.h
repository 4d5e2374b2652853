// morph: the river's morphology by reach (tributaries, eddies, backwaters, margins, fans,
// substrate) and the tributary habitat.
#pragma once
#include "platform/basic/basic.h"
#include "state/state.h"

#include <string>

namespace morph {

KESTRAVA_STATE_MODULE(morph);

// ---- per-reach arrays, sized by the reach table -----------------------------
KESTRAVA_ARRAY(std::string, TribName, state::Plain, state::Reaches);
// By (reach, record month)
KESTRAVA_ARRAY(float, TribFlow, state::Plain, state::Reaches, basic::Bnd(0, 600));
KESTRAVA_ARRAY(float, TribFlowOrig, state::Plain, state::Reaches, basic::Bnd(0, 600));
KESTRAVA_ARRAY(float, CumTribFlow, state::Plain, state::Reaches, basic::Bnd(0, 600));
KESTRAVA_ARRAY(float, TribSedConc, state::Plain, basic::Bnd(0, 2), state::Reaches,
               basic::Bnd(0, 600));
KESTRAVA_ARRAY(float, TribSedConcOrig, state::Plain, basic::Bnd(0, 2), state::Reaches,
               basic::Bnd(0, 600));
KESTRAVA_ARRAY(float, TribAccessLength, state::Plain, state::Reaches);
// By (kind, reach)
KESTRAVA_ARRAY(float, TribHabMax, state::Plain, basic::Bnd(1, 3), state::Reaches);
KESTRAVA_ARRAY(float, TribHabCurve, state::Plain, basic::Bnd(1, 3), state::Reaches,
               basic::Bnd(0, 20));
KESTRAVA_ARRAY(Integer, NBackwaters, state::Plain, state::SimReaches);
// By (size, reach)
KESTRAVA_ARRAY(Integer, NEddies, state::Plain, basic::Bnd(0, 3), state::SimReaches);
KESTRAVA_ARRAY(Integer, NChanMargins, state::Plain, state::SimReaches);
KESTRAVA_ARRAY(float, SliceSubstrate, state::Plain, state::Reaches, state::Slices(1),
               basic::Bnd(0, 5));

// Spate (flood event) number by record month; 0 where the sheet has no row.
KESTRAVA_ARRAY(basic::Integer, SpateNum, state::Plain, basic::Bnd(0, 600));
// mg/L divided by this is grams per cubic foot.
KESTRAVA_VAR(float, MgLPerGFt3, state::Plain);
// Sum of the reach's debris-fan basin areas, sq ft.
KESTRAVA_ARRAY(float, FanBasinArea, state::Plain, state::SimReaches);
// Tributaries in the order of the tributary sheet, and the reach each enters (the model
// holds two).
KESTRAVA_VAR(basic::Integer, NTribs, state::Plain);
KESTRAVA_ARRAY(basic::Integer, TribReach, state::Plain, basic::Bnd(0, 2));
// Discharge levels of every substrate transect, their discharges (cfs) by level, and the mean
// fraction of bed in each substrate class by (reach, level, class).
KESTRAVA_VAR(basic::Integer, MaxQLevels, state::Plain);
KESTRAVA_ARRAY(basic::Long, SubstrateQ, state::Plain, state::Counted(0, MaxQLevels));
KESTRAVA_ARRAY(float, SubstrateFrac, state::Plain, state::SimReaches, state::Counted(0, MaxQLevels),
               basic::Bnd(0, 5));
// "fines", "sand", "gravel/cobble", "talus", "bedrock".
KESTRAVA_ARRAY(std::string, SubstrateName, state::Plain, basic::Bnd(0, 5));

} // namespace morph
