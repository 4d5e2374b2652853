// Sediment: the sand in storage by type, reach and slice, the storage capacities, the
// camping-beach band and the sand budget's and physical parameter file's parameters.
#pragma once
#include "platform/basic/basic.h"
#include "state/state.h"

#include <string>
#include <vector>

namespace Sediment {

KESTRAVA_STATE_MODULE(Sediment);

// Lent by the riparian vegetation, a floor above: in a whole-model run the sand budget tells it
// the period's highest stage (ft) in each reach, to flood the reach's eddy slices.
KESTRAVA_HOOK(void(Integer reach, float highestStage), VegetationFlooded);

// ---- per-reach arrays, sized by the reach table -----------------------------
KESTRAVA_ARRAY(Integer, BeachMax, state::Plain, state::SimReaches, basic::Bnd(0, 3));
KESTRAVA_ARRAY(float, BeachCurve, state::Plain, state::SimReaches, basic::Bnd(0, 3),
               basic::Bnd(0, 50));
KESTRAVA_ARRAY(Integer, BeachSliceLo, state::Plain, state::SimReaches);
KESTRAVA_ARRAY(Integer, BeachSliceHi, state::Plain, state::SimReaches);
// By (type, reach, slice)
KESTRAVA_ARRAY(float, SandStore, state::Preview, basic::Bnd(1, 3), state::SimReaches,
               state::Slices(0));
KESTRAVA_ARRAY(float, BedCap20K, state::Plain, state::SimReaches);
KESTRAVA_ARRAY(float, SedBudgetError, state::Preview, state::SimReaches);
// By (size class, reach)
KESTRAVA_ARRAY(float, SedConc, state::Preview, basic::Bnd(0, 2), state::Reaches);

// Eddy and channel-margin sand by (type, reach, index-stage zone), rebuilt every flow period;
// empty until the first.
KESTRAVA_ARRAY(float, ZoneStore, state::Preview | state::StepSized, basic::Bnd(1, 2),
               state::SimReaches, basic::Bnd(1, 4));

// The index-stage zone of every slice of a reach (0: none), kept with the index slices it was
// found for and found again only when those change.
struct ReachZones {
    float indSlice[5] = {};
    std::vector<int> zone; // by slice 0..NSlices
};
// By reach.
KESTRAVA_VAR(std::vector<ReachZones>, SliceZones, state::Plain);

// Budget parameters (the physical parameter file).
// Share of incoming sand to eddies, margins, bed
KESTRAVA_ARRAY(float, SandDest, state::Plain, basic::Bnd(0, 3));
KESTRAVA_VAR(float, ErodeRate, state::Plain); // share of the stored mass lost per month under water
KESTRAVA_VAR(float, WindErodeRate, state::Plain); // ... above the period's highest stage
KESTRAVA_VAR(basic::Boolean, FullAdjustErode, state::Plain); // erosion scaled by the storage's fullness
KESTRAVA_VAR(float, RelStoreHalfSat, state::Plain); // cfs above a slice's discharge that halves what it can hold
KESTRAVA_VAR(float, RelStoreSlope, state::Plain);

// Reaches whose bed area is known: the sand budget holds these only.
constexpr int BudgetFirstReach = 2;
constexpr int BudgetLastReach = 13;

// Storage types: 1 eddy (sand bar), 2 channel margin, 3 main-channel pool and bed.
// The capacities, empty until the capacities are first computed.
// Grams by (type, reach, slice): eddies and margins per slice, the bed's whole capacity with
// the water standing in the slice.
KESTRAVA_ARRAY(float, SandStoreCap, state::StepSized, basic::Bnd(1, 3), state::SimReaches,
               state::Slices(0));
// Grams by (type, reach, index-stage zone)
KESTRAVA_ARRAY(float, ZoneStoreCap, state::StepSized, basic::Bnd(1, 2), state::SimReaches,
               basic::Bnd(1, 4));
// Grams of the camping-beach band by reach
KESTRAVA_ARRAY(float, BeachStoreCap, state::StepSized, state::SimReaches);
// Cu ft of pool room by (reach, pool class)
KESTRAVA_ARRAY(float, PoolVol, state::Plain, state::SimReaches, basic::Bnd(1, 12));
KESTRAVA_ARRAY(basic::Long, PoolVolQ, state::Plain, basic::Bnd(1, 12)); // cfs of each pool class
// Storage after the last step
KESTRAVA_ARRAY(float, StoreTotal, state::Preview, basic::Bnd(0, 3),
               basic::Bnd(BudgetFirstReach, BudgetLastReach));

// Capacity parameters (the physical parameter file).
KESTRAVA_VAR(float, AngleOfRepose, state::Plain); // degrees, channel-margin deposits
KESTRAVA_VAR(float, AvgCMLengthInMiles, state::Plain); // one channel-margin deposit
KESTRAVA_VAR(float, BedThickMax, state::Plain); // feet
KESTRAVA_VAR(float, BedThickHalfSat, state::Plain); // cfs at which the bed is half its maximum thickness
KESTRAVA_VAR(float, BedThickSlope, state::Plain);
KESTRAVA_ARRAY(float, IniPropSliceFull, state::Plain, basic::Bnd(0, 3)); // initial fullness by type
KESTRAVA_VAR(basic::Long, CFSLowBeachLimit, state::Plain); // cfs, lower edge of the camping-beach band
KESTRAVA_VAR(basic::Long, CFSHighBeachLimit, state::Plain); // cfs, upper edge
KESTRAVA_VAR(float, BaseBeachRelFull, state::Plain); // eddy fullness of the band at which the campsite inventory holds

// By (series, month): series 1 the dam's monthly release volumes (acre-feet),
// series 2 on the flows (cfs) of the tributaries in order.
KESTRAVA_ARRAY(float, UserMonSeq, state::Plain, basic::Bnd(0, 3), basic::Bnd(1, 12));
KESTRAVA_VAR(float, MaxRelSeasonAdjust, state::Plain); // million acre-feet
KESTRAVA_VAR(basic::Boolean, RelativeSeasonal, state::Plain);
KESTRAVA_VAR(float, MVDSSConc, state::Plain); // mg/L in the dam's outflow, when no record applies
KESTRAVA_VAR(float, PreMVDPropSand, state::Plain); // sand share of the pre-dam record's sediment
KESTRAVA_VAR(float, PostMVDPropSand, state::Plain); // sand share of MVDSSConc
KESTRAVA_VAR(basic::Boolean, HistMVDSSConc, state::Plain); // the pre-dam years (before 63) take the record

// The graphics setting that asks for the sand-storage-by-slice window.
KESTRAVA_VAR(basic::Boolean, ShowSandBox, state::Plain);

} // namespace Sediment
