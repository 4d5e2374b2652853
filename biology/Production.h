// Production: water temperature, oxygen, algae, detritus, bottom insects and drift by reach,
// riparian vegetation by stage slice and the reach indicator populations.
#pragma once
#include "platform/basic/basic.h"

#include <string>

namespace Production {

using basic::Integer;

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

// ---- state that start-up sets ---------------------------------------------------------------
extern Integer NIndPops;      // indicator populations of the production parameter file
extern float NElevBands;      // elevation bands of the algae light profile (100)
extern float MileDayToFtSec;  // miles per day to feet per second
// Heat exchange rate of the reach temperature model (carried by the physical parameter file).
extern float HeatEx;

// ---- procedures -----------------------------------------------------------------------------
void LoadTemperatures(const std::string& workbook, const std::string& sheet);
void LoadParameters(const std::string& path);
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

} // namespace Production
