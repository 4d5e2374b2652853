// Production: water temperature, oxygen, algae, detritus, bottom insects and drift by reach,
// riparian vegetation by stage slice and the reach indicator populations.
#pragma once
#include "platform/basic/basic.h"

#include <string>

namespace Production {

using basic::Boolean;
using basic::Integer;

// Limits of the fixed tables, which are also the parameter file's limits.
constexpr int MaxVegTypes = 5;
constexpr int MaxVegMortPoints = 26;
constexpr int MaxIndPops = 30;
constexpr int MaxIndFoodTypes = 5;
constexpr int MaxFixedReach = 30; // the fixed per-reach tables run 0 To 30

// ---- per-reach arrays, dimensioned by Main::AllocReachArrays -----------------------------
extern basic::Array<float> DetritusBudget;  // (FirstReach To LastReach, 1 To 6)
extern basic::Array<float> BenthosFeedRate; // (1 To NReaches)
extern basic::Array<float> Benthos;         // (1 To NReaches)
extern basic::Array<float> BenthosGroup;    // (1 To NReaches, 1 To 2)
extern basic::Array<float> Drift;           // (1 To NReaches)
extern basic::Array<float> TerrInsects;     // (1 To NReaches)
extern basic::Array<float> TerrDetritus;    // (1 To NReaches)
extern basic::Array<float> WaterTemp;       // (1 To NReaches)
extern basic::Array<float> Oxygen;          // (1 To NReaches)
extern basic::Array<float> Detritus;        // (1 To NReaches)
extern basic::Array<float> Algae;           // (1 To NReaches)
extern basic::Array<float> SecchiDepth;     // (1 To NReaches)
extern basic::Array<float> ObsProduction;   // (0 To 6, 1 To NReaches, 0 To 600)
extern basic::Array<float> VegCover;        // (1 To NReaches, 1 To NSlices, 0 To 5)
extern basic::Array<float> VegDamage;       // (1 To NReaches, 1 To NSlices, 0 To 5)
extern basic::Array<float> SliceWaterIndex; // (1 To NReaches, 0 To NSlices)
extern basic::Array<float> IndPop;          // (1 To NReaches, 0 To NIndPops)

// ---- fixed per-reach state --------------------------------------------------------------
// Last month's wetted width at the lowest stage (0 To 30), for the dilution of the benthos.
extern basic::Array<float> PrevWettedMin;
// Refractory detritus concentration (0 To 30); element 1 the lake outflow's share.
extern basic::Array<float> RefractDetritus;

// ---- state of the month's steps ---------------------------------------------------------
// Algae production by reach and stage slice, for the algae panel (FirstReach To LastReach,
// 0 To round(100 / SliceThick)); dimensioned afresh by every algae step.
extern basic::Array<float> AlgaeByBand;
// Hour-12 stage of the Monday-to-Saturday day (FirstReach To LastReach), the panel's water line.
extern basic::Array<float> NoonStage;
extern float BenthosFeedCoef; // feeding coefficient worked out at each benthos step
// Vegetated area of each type per reach (1 To NReaches, 1 To max(3, NVegTypes)); dimensioned
// afresh by every vegetation year step.
extern basic::Array<float> VegCoverReach;

// ---- dam temperatures (physical workbook) ---------------------------------------------------
extern basic::Array<float> BaseTemp;  // (0 To 12) base monthly dam outflow temperature, deg C
extern basic::Array<float> EquilTemp; // (0 To 12) monthly equilibrium water temperature, deg C

// ---- state that start-up sets ---------------------------------------------------------------
extern Integer NIndPops;      // indicator populations of the production parameter file
extern float NElevBands;      // elevation bands of the algae light profile (100)
extern float MileDayToFtSec;  // miles per day to feet per second
// Heat exchange rate of the reach temperature model (carried by the physical parameter file).
extern float HeatEx;

// ---- production parameter file -------------------------------------------------------------
// Oxygen: exchange coefficient, the three parameters of the saturation formula, lake outflow.
extern float OxyExchange, GRa, GRb, GRc, LakeOutflowO2;
// Light, algae and detritus. MinWinterProd is kept with the file although no step uses it.
extern float FineWgt, BaseLightExt, TurbLightExt, MaxAlgae, MinWinterProd, PhotoEff;
extern float LakeDetritus, AvgDetritusInit, AlgalDetritusProd, DetritusSink, NatDetritus;
extern float TribDetritus;
// Benthos and drift.
extern float BenthosBase, GrowthEff, BaseLoss, Q10, Colonization, LakeDrift, DriftRate;
extern float DriftSink, NatDrift;
extern float RmaxRatio, AlgaeAvail, DryingLossPower, MinSandScour, ScourRemain;
extern float LabileAlgal, LabileTerr, TerrDetritusPerSpate, DetritusEaten, RefractDecay;
// Riparian vegetation types (1..NVegTypes used).
extern Integer NVegTypes, NVegMortPoints;
extern float MinVegCover;
extern basic::Array<std::string> VegTypeName; // (0 To 5)
extern basic::Array<Boolean> VegSubstrateOK;  // (0 To 6 type, 0 To 5 substrate class)
extern basic::Array<float> VegGrowth;         // (0 To 6)
extern basic::Array<float> VegDkill;          // (0 To 6) damage per foot of flood depth
extern basic::Array<Integer> VegWmin;         // (0 To 6) tolerated water-level index range
extern basic::Array<Integer> VegWmax;         // (0 To 6)
extern basic::Array<float> VegBugProd;        // (0 To 6) insects per unit of cover
extern basic::Array<float> VegDetrProd;       // (0 To 6) detritus per unit of cover
extern basic::Array<float> VegCompetition;    // (0 To 6, 0 To 6)
extern basic::Array<float> VegMortCurve;      // (0 To 5 type, 0 To 26 damage class)
// Reach indicator populations (1..NIndPops) and their food types (1..NIndFoodTypes).
extern Integer NIndFoodTypes;
extern basic::Array<std::string> IndFoodName; // (0 To 10)
extern basic::Array<std::string> IndPopName;  // (0 To 30)
extern basic::Array<float> PopR, PopS, PopV, PopA1, PopA2, PopImmig; // (0 To 30)
extern basic::Array<float> PopFoodProp;       // (0 To 30 population, 0 To 5 food type)

// ---- procedures -----------------------------------------------------------------------------
void LoadTemperatures(const std::string& workbook, const std::string& sheet);
// True when the file was applied; a damaged file is reported (naming the file and line) and
// every parameter keeps what it held. A missing file raises error 53.
bool LoadParameters(const std::string& path);
void SaveParameters(const std::string& path);
void LoadObservedProduction(const std::string& workbook, const std::string& sheet,
                            Integer firstYear, Integer lastYear);
void ResetVegetation();
void ResetState();
void StepVegetationYear(Integer& year);
void DrawVegetationProfile();
void StepIndicatorPopsYear(Integer& year);
void StepTemperature(Integer& month);
void StepOxygen(Integer& month);
void StepAlgaeDetritus(Integer& month);
void DrawAlgaeProfile(Integer& month);
void StepBenthosDrift();
// The sand budget's report of how deep the period's highest stage stood over an eddy slice.
void FloodVegetation(Integer& reach, Integer& slice, float& depth, float& share);
// 1 when the type tolerates the slice's water-level index, else 0.95.
float VegTolerance(Integer type, float waterIndex);
// One year of population `population` in `reach`, fed `food`.
void UpdateIndicatorPop(Integer population, Integer reach, float food);
// The same year for a population of `size`, stored nowhere: "" with the new size in `next`,
// or why the parameters give none (PopS not within 0..1, PopR / (1 / PopS - 1) not above 1,
// PopV 0, the size plus PopA2 0, no real recruitment).
std::string IndicatorPopUpdate(Integer population, float size, float food, float& next);

} // namespace Production
