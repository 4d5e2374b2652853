// Production: temperature, oxygen, algae, detritus, benthos, drift, vegetation and indicator
// populations by reach, and the production parameter file's parameters.
#pragma once
#include "platform/basic/basic.h"
#include "state/state.h"

#include <string>

namespace Production {

KESTRAVA_STATE_MODULE(Production);

// Limits of the fixed tables, which are also the parameter file's limits.
constexpr int MaxVegTypes = 5;
constexpr int MaxVegMortPoints = 26;
constexpr int MaxIndPops = 30;
constexpr int MaxIndFoodTypes = 5;
constexpr int MaxFixedReach = 30; // the fixed per-reach tables run 0 To 30

// ---- per-reach arrays, sized by the reach table -----------------------------
KESTRAVA_ARRAY(float, DetritusBudget, state::Preview, state::SimReaches, basic::Bnd(1, 6));
KESTRAVA_ARRAY(float, BenthosFeedRate, state::Preview, state::Reaches);
KESTRAVA_ARRAY(float, Benthos, state::Preview, state::Reaches);
KESTRAVA_ARRAY(float, BenthosGroup, state::Preview, state::Reaches, basic::Bnd(1, 2));
KESTRAVA_ARRAY(float, Drift, state::Preview, state::Reaches);
KESTRAVA_ARRAY(float, TerrInsects, state::Preview, state::Reaches);
KESTRAVA_ARRAY(float, TerrDetritus, state::Preview, state::Reaches);
KESTRAVA_ARRAY(float, WaterTemp, state::Preview, state::Reaches);
KESTRAVA_ARRAY(float, Oxygen, state::Preview, state::Reaches);
KESTRAVA_ARRAY(float, Detritus, state::Preview, state::Reaches);
KESTRAVA_ARRAY(float, Algae, state::Preview, state::Reaches);
KESTRAVA_ARRAY(float, SecchiDepth, state::Preview, state::Reaches);
KESTRAVA_ARRAY(float, ObsProduction, state::Plain, basic::Bnd(0, 6), state::Reaches,
               basic::Bnd(0, 600));
KESTRAVA_ARRAY(float, VegCover, state::Preview, state::Reaches, state::Slices(1), basic::Bnd(0, 5));
KESTRAVA_ARRAY(float, VegDamage, state::Preview, state::Reaches, state::Slices(1),
               basic::Bnd(0, 5));
KESTRAVA_ARRAY(float, SliceWaterIndex, state::Preview, state::SimReaches, state::Slices(0));
KESTRAVA_ARRAY(float, IndPop, state::Preview, state::Reaches, state::IndPops(0));

// ---- fixed per-reach state --------------------------------------------------------------
// Last month's wetted width at the lowest stage, for the dilution of the benthos.
KESTRAVA_ARRAY(float, PrevWettedMin, state::Preview, basic::Bnd(0, MaxFixedReach));
// Refractory detritus concentration by reach; element 1 the lake outflow's share.
KESTRAVA_ARRAY(float, RefractDetritus, state::Preview, basic::Bnd(0, MaxFixedReach));

// ---- state of the month's steps ---------------------------------------------------------
// The slices of SliceThick that the algae's hundred feet of bands reach through, and the algae
// production by reach and stage slice, for the algae panel: set and dimensioned afresh by
// every algae step, empty before the first.
KESTRAVA_VAR(Integer, AlgaeSlices, state::Preview);
KESTRAVA_ARRAY(float, AlgaeByBand, state::Preview | state::StepSized, state::SimReaches,
               state::Counted(0, AlgaeSlices));
// Hour-12 stage of the Monday-to-Saturday day, the panel's water line.
KESTRAVA_ARRAY(float, NoonStage, state::Preview, state::SimReaches);
// Feeding coefficient worked out at each benthos step
KESTRAVA_VAR(float, BenthosFeedCoef, state::Preview);

// ---- dam temperatures (physical workbook) ---------------------------------------------------
// Base monthly dam outflow temperature, deg C
KESTRAVA_ARRAY(float, BaseTemp, state::Plain, basic::Bnd(0, 12));
// Monthly equilibrium water temperature, deg C
KESTRAVA_ARRAY(float, EquilTemp, state::Plain, basic::Bnd(0, 12));

// ---- state that start-up sets ---------------------------------------------------------------
KESTRAVA_VAR(Integer, NIndPops, state::Plain); // indicator populations of the production parameter file
KESTRAVA_VAR(float, NElevBands, state::Plain); // elevation bands of the algae light profile (100)
KESTRAVA_VAR(float, MileDayToFtSec, state::Plain); // miles per day to feet per second
// Heat exchange rate of the reach temperature model (carried by the physical parameter file).
KESTRAVA_VAR(float, HeatEx, state::Plain);

// ---- production parameter file -------------------------------------------------------------
// Oxygen: exchange coefficient, the three parameters of the saturation formula, lake outflow.
KESTRAVA_VAR(float, OxyExchange, state::Plain);
KESTRAVA_VAR(float, GRa, state::Plain);
KESTRAVA_VAR(float, GRb, state::Plain);
KESTRAVA_VAR(float, GRc, state::Plain);
KESTRAVA_VAR(float, LakeOutflowO2, state::Plain);
// Light, algae and detritus. MinWinterProd is kept with the file although no step uses it.
KESTRAVA_VAR(float, FineWgt, state::Plain);
KESTRAVA_VAR(float, BaseLightExt, state::Plain);
KESTRAVA_VAR(float, TurbLightExt, state::Plain);
KESTRAVA_VAR(float, MaxAlgae, state::Plain);
KESTRAVA_VAR(float, MinWinterProd, state::Plain);
KESTRAVA_VAR(float, PhotoEff, state::Plain);
KESTRAVA_VAR(float, LakeDetritus, state::Plain);
KESTRAVA_VAR(float, AvgDetritusInit, state::Plain);
KESTRAVA_VAR(float, AlgalDetritusProd, state::Plain);
KESTRAVA_VAR(float, DetritusSink, state::Plain);
KESTRAVA_VAR(float, NatDetritus, state::Plain);
KESTRAVA_VAR(float, TribDetritus, state::Plain);
// Benthos and drift.
KESTRAVA_VAR(float, BenthosBase, state::Plain);
KESTRAVA_VAR(float, GrowthEff, state::Plain);
KESTRAVA_VAR(float, BaseLoss, state::Plain);
KESTRAVA_VAR(float, Q10, state::Plain);
KESTRAVA_VAR(float, Colonization, state::Plain);
KESTRAVA_VAR(float, LakeDrift, state::Plain);
KESTRAVA_VAR(float, DriftRate, state::Plain);
KESTRAVA_VAR(float, DriftSink, state::Plain);
KESTRAVA_VAR(float, NatDrift, state::Plain);
KESTRAVA_VAR(float, RmaxRatio, state::Plain);
KESTRAVA_VAR(float, AlgaeAvail, state::Plain);
KESTRAVA_VAR(float, DryingLossPower, state::Plain);
KESTRAVA_VAR(float, MinSandScour, state::Plain);
KESTRAVA_VAR(float, ScourRemain, state::Plain);
KESTRAVA_VAR(float, LabileAlgal, state::Plain);
KESTRAVA_VAR(float, LabileTerr, state::Plain);
KESTRAVA_VAR(float, TerrDetritusPerSpate, state::Plain);
KESTRAVA_VAR(float, DetritusEaten, state::Plain);
KESTRAVA_VAR(float, RefractDecay, state::Plain);
// Riparian vegetation types (1..NVegTypes used).
KESTRAVA_VAR(Integer, NVegTypes, state::Plain);
KESTRAVA_VAR(Integer, NVegMortPoints, state::Plain);
KESTRAVA_VAR(float, MinVegCover, state::Plain);
// Vegetated area of each type per reach, types 1 to 3 at least; dimensioned afresh by every
// vegetation year step.
KESTRAVA_ARRAY(float, VegCoverReach, state::Preview, state::Reaches,
               state::Counted(1, NVegTypes, 1, 0, 3));
KESTRAVA_ARRAY(std::string, VegTypeName, state::Plain, basic::Bnd(0, MaxVegTypes));
// By (type, substrate class)
KESTRAVA_ARRAY(Boolean, VegSubstrateOK, state::Plain, basic::Bnd(0, 6), basic::Bnd(0, 5));
KESTRAVA_ARRAY(float, VegGrowth, state::Plain, basic::Bnd(0, 6));
KESTRAVA_ARRAY(float, VegDkill, state::Plain, basic::Bnd(0, 6)); // damage per foot of flood depth
// Tolerated water-level index range
KESTRAVA_ARRAY(Integer, VegWmin, state::Plain, basic::Bnd(0, 6));
KESTRAVA_ARRAY(Integer, VegWmax, state::Plain, basic::Bnd(0, 6));
KESTRAVA_ARRAY(float, VegBugProd, state::Plain, basic::Bnd(0, 6));  // insects per unit of cover
KESTRAVA_ARRAY(float, VegDetrProd, state::Plain, basic::Bnd(0, 6)); // detritus per unit of cover
KESTRAVA_ARRAY(float, VegCompetition, state::Plain, basic::Bnd(0, 6), basic::Bnd(0, 6));
// By (type, damage class)
KESTRAVA_ARRAY(float, VegMortCurve, state::Plain, basic::Bnd(0, MaxVegTypes),
               basic::Bnd(0, MaxVegMortPoints));
// Reach indicator populations (1..NIndPops) and their food types (1..NIndFoodTypes).
KESTRAVA_VAR(Integer, NIndFoodTypes, state::Plain);
KESTRAVA_ARRAY(std::string, IndFoodName, state::Plain, basic::Bnd(0, 10));
KESTRAVA_ARRAY(std::string, IndPopName, state::Plain, basic::Bnd(0, MaxIndPops));
KESTRAVA_ARRAY(float, PopR, state::Plain, basic::Bnd(0, MaxIndPops));
KESTRAVA_ARRAY(float, PopS, state::Plain, basic::Bnd(0, MaxIndPops));
KESTRAVA_ARRAY(float, PopV, state::Plain, basic::Bnd(0, MaxIndPops));
KESTRAVA_ARRAY(float, PopA1, state::Plain, basic::Bnd(0, MaxIndPops));
KESTRAVA_ARRAY(float, PopA2, state::Plain, basic::Bnd(0, MaxIndPops));
KESTRAVA_ARRAY(float, PopImmig, state::Plain, basic::Bnd(0, MaxIndPops));
// By (population, food type)
KESTRAVA_ARRAY(float, PopFoodProp, state::Plain, basic::Bnd(0, MaxIndPops),
               basic::Bnd(0, MaxIndFoodTypes));

} // namespace Production
