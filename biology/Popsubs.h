// Popsubs: the animal populations by species and age, their habitat, food web, harvest and
// hatchery links, and the observed catch and trout angling records.
#pragma once
#include "platform/basic/basic.h"

#include <string>

namespace Popsubs {

using basic::Integer;

// ---- per-reach arrays, dimensioned by Main::AllocReachArrays -----------------------------
extern basic::Array<float> AnglerHours; // (FirstReach To LastReach, 47 To 98 year)
extern basic::Array<float> TroutCatch;  // (FirstReach To LastReach, 47 To 98)

// ---- grazing and predation pressure read by the production steps -------------------------
// Types 1..NSpecies are the species; NSpecies + 1, + 2, + 3 the food types "Aquat. insects",
// "Terr. insects" and "Cladophora". While a ratio holds 0 the production steps see no change
// in the animals' eating.
extern Integer NSpecies;
extern basic::Array<float> FoodConsRatio;     // (0 To 30 reach, 0 To 20 type)
extern basic::Array<float> BaseFoodConsRatio; // (0 To 30, 0 To 20) the base year's ratios
extern basic::Array<float> OtherMortProp;     // (0 To 20) share of mortality not from eating

// ---- procedures -----------------------------------------------------------------------------
void LoadParameters(const std::string& path);
void SaveParameters(const std::string& path);
void LoadObservedCatch(const std::string& workbook, const std::string& sheet, Integer firstYear,
                       Integer lastYear);
void LoadTroutAngling(const std::string& workbook, const std::string& sheet, Integer firstYear,
                      Integer lastYear);
void ResetFoodRatios();
void SaveBaseFoodRatios();
void InitPopulations(Integer flag);
void StepHabitatVariables(Integer& year, Integer& month);
void StepHabitatSuitability(Integer& year, Integer& month);
void StepFoodWeb(Integer& month);
void StepYear(Integer& year);

} // namespace Popsubs
