// morph: the river's morphology by reach (tributaries, eddies, backwaters, margins, fans,
// substrate) and the tributary habitat.
#pragma once
#include "platform/basic/basic.h"
#include "state/state.h"

#include <string>

namespace morph {

inline constexpr const char* StateModule = "morph";
using basic::Boolean;
using basic::Integer;
using basic::Long;

// ---- per-reach arrays, sized by the reach table -----------------------------
KESTRAVA_ARRAY(std::string, TribName, state::Plain, state::Reaches); // (1 To NReaches)
KESTRAVA_ARRAY(float, TribFlow, state::Plain, state::Reaches, basic::Bnd(0, 600)); // (1 To NReaches, 0 To 600 record month)
KESTRAVA_ARRAY(float, TribFlowOrig, state::Plain, state::Reaches, basic::Bnd(0, 600)); // (1 To NReaches, 0 To 600)
KESTRAVA_ARRAY(float, CumTribFlow, state::Plain, state::Reaches, basic::Bnd(0, 600)); // (1 To NReaches, 0 To 600)
KESTRAVA_ARRAY(float, TribSedConc, state::Plain, basic::Bnd(0, 2), state::Reaches, basic::Bnd(0, 600)); // (0 To 2, 1 To NReaches, 0 To 600)
KESTRAVA_ARRAY(float, TribSedConcOrig, state::Plain, basic::Bnd(0, 2), state::Reaches, basic::Bnd(0, 600)); // (0 To 2, 1 To NReaches, 0 To 600)
KESTRAVA_ARRAY(float, TribAccessLength, state::Plain, state::Reaches); // (1 To NReaches)
KESTRAVA_ARRAY(float, TribHabMax, state::Plain, basic::Bnd(1, 3), state::Reaches); // (1 To 3 kind, 1 To NReaches)
KESTRAVA_ARRAY(float, TribHabCurve, state::Plain, basic::Bnd(1, 3), state::Reaches, basic::Bnd(0, 20)); // (1 To 3, 1 To NReaches, 0 To 20)
KESTRAVA_ARRAY(Integer, NBackwaters, state::Plain, state::SimReaches); // (FirstReach To LastReach)
KESTRAVA_ARRAY(Integer, NEddies, state::Plain, basic::Bnd(0, 3), state::SimReaches); // (0 To 3 size, FirstReach To LastReach)
KESTRAVA_ARRAY(Integer, NChanMargins, state::Plain, state::SimReaches); // (FirstReach To LastReach)
KESTRAVA_ARRAY(float, SliceSubstrate, state::Plain, state::Reaches, state::Slices(1), basic::Bnd(0, 5)); // (1 To NReaches, 1 To NSlices, 0 To 5)

// Spate (flood event) number by record month (0 To 600); 0 where the sheet has no row.
KESTRAVA_ARRAY(basic::Integer, SpateNum, state::Plain, basic::Bnd(0, 600));
// mg/L divided by this is grams per cubic foot.
KESTRAVA_VAR(float, MgLPerGFt3, state::Plain);
// Sum of the reach's debris-fan basin areas (FirstReach To LastReach), sq ft.
KESTRAVA_ARRAY(float, FanBasinArea, state::Plain);
// Tributaries in the order of the tributary sheet, and the reach each enters (0 To 2).
KESTRAVA_VAR(basic::Integer, NTribs, state::Plain);
KESTRAVA_ARRAY(basic::Integer, TribReach, state::Plain);
// Discharge levels of every substrate transect, their discharges (0 To MaxQLevels, cfs), and
// the mean fraction of bed in each substrate class by reach and level
// (FirstReach To NReaches, 0 To MaxQLevels, 0 To 5).
KESTRAVA_VAR(basic::Integer, MaxQLevels, state::Plain);
KESTRAVA_ARRAY(basic::Long, SubstrateQ, state::Plain);
KESTRAVA_ARRAY(float, SubstrateFrac, state::Plain);
// "fines", "sand", "gravel/cobble", "talus", "bedrock" (0 To 5).
KESTRAVA_ARRAY(std::string, SubstrateName, state::Plain, basic::Bnd(0, 5));

} // namespace morph
