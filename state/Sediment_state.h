// Sediment: the sand in storage by type, reach and slice, the storage capacities, the
// camping-beach band and the sand budget's and physical parameter file's parameters.
#pragma once
#include "platform/basic/basic.h"
#include "state/state.h"

#include <string>
#include <vector>

namespace Sediment {

inline constexpr const char* StateModule = "Sediment";
using basic::Boolean;
using basic::Integer;
using basic::Long;

// ---- per-reach arrays, sized by the reach table -----------------------------
KESTRAVA_ARRAY(Integer, BeachMax, state::Plain, state::SimReaches, basic::Bnd(0, 3)); // (FirstReach To LastReach, 0 To 3)
KESTRAVA_ARRAY(float, BeachCurve, state::Plain, state::SimReaches, basic::Bnd(0, 3), basic::Bnd(0, 50)); // (FirstReach To LastReach, 0 To 3, 0 To 50)
KESTRAVA_ARRAY(Integer, BeachSliceLo, state::Plain, state::SimReaches); // (FirstReach To LastReach)
KESTRAVA_ARRAY(Integer, BeachSliceHi, state::Plain, state::SimReaches); // (FirstReach To LastReach)
KESTRAVA_ARRAY(float, SandStore, state::Preview, basic::Bnd(1, 3), state::SimReaches, state::Slices(0)); // (1 To 3 type, FirstReach To LastReach, 0 To NSlices)
KESTRAVA_ARRAY(float, BedCap20K, state::Plain, state::SimReaches); // (FirstReach To LastReach)
KESTRAVA_ARRAY(float, SedBudgetError, state::Preview, state::SimReaches); // (FirstReach To LastReach)
KESTRAVA_ARRAY(float, SedConc, state::Preview, basic::Bnd(0, 2), state::Reaches); // (0 To 2 size class, 1 To NReaches)

// Eddy and channel-margin sand by index-stage zone (1 To 2, FirstReach To LastReach, 1 To 4),
// rebuilt every flow period.
KESTRAVA_ARRAY(float, ZoneStore, state::Preview);

// The index-stage zone of every slice of a reach (0: none), kept with the index slices it was
// found for and found again only when those change.
struct ReachZones {
    float indSlice[5] = {};
    std::vector<int> zone; // by slice 0..NSlices
};
// By reach.
KESTRAVA_VAR(std::vector<ReachZones>, SliceZones, state::Plain);

// Budget parameters (the physical parameter file).
KESTRAVA_ARRAY(float, SandDest, state::Plain, basic::Bnd(0, 3)); // (0 To 3) share of incoming sand to eddies, margins, bed
KESTRAVA_VAR(float, ErodeRate, state::Plain); // share of the stored mass lost per month under water
KESTRAVA_VAR(float, WindErodeRate, state::Plain); // ... above the period's highest stage
KESTRAVA_VAR(basic::Boolean, FullAdjustErode, state::Plain); // erosion scaled by the storage's fullness
KESTRAVA_VAR(float, RelStoreHalfSat, state::Plain); // cfs above a slice's discharge that halves what it can hold
KESTRAVA_VAR(float, RelStoreSlope, state::Plain);

// Reaches whose bed area is known: the sand budget holds these only.
constexpr int BudgetFirstReach = 2;
constexpr int BudgetLastReach = 13;

// Storage types: 1 eddy (sand bar), 2 channel margin, 3 main-channel pool and bed.
// (1 To 3, FirstReach To LastReach, 0 To NSlices) grams: eddies and margins per slice, the
// bed's whole capacity with the water standing in the slice.
KESTRAVA_ARRAY(float, SandStoreCap, state::Plain);
KESTRAVA_ARRAY(float, ZoneStoreCap, state::Plain); // (1 To 2, FirstReach To LastReach, 1 To 4 zone)
KESTRAVA_ARRAY(float, BeachStoreCap, state::Plain); // (FirstReach To LastReach) grams
KESTRAVA_ARRAY(float, PoolVol, state::Plain); // (FirstReach To LastReach, 1 To 12 class) cu ft
KESTRAVA_ARRAY(basic::Long, PoolVolQ, state::Plain, basic::Bnd(1, 12)); // (1 To 12) cfs of each pool class
KESTRAVA_ARRAY(float, StoreTotal, state::Preview, basic::Bnd(0, 3), basic::Bnd(BudgetFirstReach, BudgetLastReach)); // (0 To 3, 2 To 13) storage after the last step

// Capacity parameters (the physical parameter file).
KESTRAVA_VAR(float, AngleOfRepose, state::Plain); // degrees, channel-margin deposits
KESTRAVA_VAR(float, AvgCMLengthInMiles, state::Plain); // one channel-margin deposit
KESTRAVA_VAR(float, BedThickMax, state::Plain); // feet
KESTRAVA_VAR(float, BedThickHalfSat, state::Plain); // cfs at which the bed is half its maximum thickness
KESTRAVA_VAR(float, BedThickSlope, state::Plain);
KESTRAVA_ARRAY(float, IniPropSliceFull, state::Plain, basic::Bnd(0, 3)); // (0 To 3) initial fullness by type
KESTRAVA_VAR(basic::Long, CFSLowBeachLimit, state::Plain); // cfs, lower edge of the camping-beach band
KESTRAVA_VAR(basic::Long, CFSHighBeachLimit, state::Plain); // cfs, upper edge
KESTRAVA_VAR(float, BaseBeachRelFull, state::Plain); // eddy fullness of the band at which the campsite inventory holds



// (0 To 3 series, 1 To 12 month): series 1 the dam's monthly release volumes (acre-feet),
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
