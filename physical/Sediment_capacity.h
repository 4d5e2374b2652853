// Sediment: how much sand the eddies, channel margins and the pools and bed of each reach can
// hold, slice by slice, with their index-stage zone totals and the camping-beach band.
#pragma once
#include "physical/Sediment.h"
#include "platform/basic/basic.h"

namespace Sediment {

// Storage types: 1 eddy (sand bar), 2 channel margin, 3 main-channel pool and bed.
// (1 To 3, FirstReach To LastReach, 0 To NSlices) grams: eddies and margins per slice, the
// bed's whole capacity with the water standing in the slice.
extern basic::Array<float> SandStoreCap;
extern basic::Array<float> ZoneStoreCap;  // (1 To 2, FirstReach To LastReach, 1 To 4 zone)
extern basic::Array<float> BeachStoreCap; // (FirstReach To LastReach) grams
extern basic::Array<float> PoolVol;       // (FirstReach To LastReach, 1 To 12 class) cu ft
extern basic::Array<basic::Long> PoolVolQ; // (1 To 12) cfs of each pool class
extern basic::Array<float> StoreTotal;    // (0 To 3, 2 To 13) storage after the last step

// Capacity parameters (the physical parameter file).
extern float AngleOfRepose;      // degrees, channel-margin deposits
extern float AvgCMLengthInMiles; // one channel-margin deposit
extern float BedThickMax;        // feet
extern float BedThickHalfSat;    // cfs at which the bed is half its maximum thickness
extern float BedThickSlope;
extern basic::Array<float> IniPropSliceFull; // (0 To 3) initial fullness by type
extern basic::Long CFSLowBeachLimit;          // cfs, lower edge of the camping-beach band
extern basic::Long CFSHighBeachLimit;         // cfs, upper edge
extern float BaseBeachRelFull; // eddy fullness of the band at which the campsite inventory holds

// Reaches whose bed area is known: the sand budget holds these only.
constexpr int BudgetFirstReach = 2;
constexpr int BudgetLastReach = 13;

void ComputeStorageCapacities(basic::Boolean initialise);
void ComputeEddyCapacity(int type, float density);
void ComputeMarginCapacity(int type, float density, float angle);
void ComputeBedCapacity(int type, float density);
void ComputeBeachCapacity();

// Index-stage zone 1..4 of a slice of a reach, 0 when the slice lies at or above the fourth
// index stage.
int SliceZone(int reach, int slice);

// The beach-curve point 0..50 of the eddy sand `bandSand` held in the reach's beach band:
// 50 times the band's eddy fullness. 0 for a band that can hold no sand or a base fullness of
// 0, where the curve has no scale.
basic::Integer BeachCurvePoint(int reach, float bandSand);

} // namespace Sediment
