// Popsubs: the animal populations by species and age, their habitat, food web, harvest and
// hatchery links, and the observed catch and trout angling records.
#pragma once
#include "platform/basic/basic.h"

#include <string>

namespace Popsubs {

using basic::Boolean;
using basic::Integer;

// Fixed sizes of the population tables: types (species, then the three food types) 0..20,
// so at most 17 species; reaches 0..30; stages 1..3; habitat factors 1..6; months 0..12; ages
// 0..20; curve points 1..20; harvest years 1..100; trophic links 1..200.
constexpr int MaxType = 20;
constexpr int MaxSpecies = MaxType - 3;
constexpr int MaxReach = 30;
constexpr int NStages = 3;
constexpr int NFactors = 6;
constexpr int MaxAge = 20;
constexpr int NCurvePoints = 20;
constexpr int MaxHarvestYears = 100;
constexpr int MaxLinks = 200;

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

// ---- the population parameter file -----------------------------------------------------
extern basic::Array<std::string> SpeciesName;   // (0 To 22)
extern basic::Array<float> Wpo;                 // (0 To 20) share staying in its reach
extern basic::Array<float> Alpha;               // (0 To 20) weight at maturity (kg)
extern basic::Array<float> AlphaMax;            // (0 To 20) at low density
extern basic::Array<float> Rho;                 // (0 To 20) growth slope
extern basic::Array<float> Sbase;               // (0 To 20) adult survival
extern basic::Array<float> SbaseJuv;            // (0 To 20) juvenile survival
extern basic::Array<Integer> AgeMat;            // (0 To 20) juvenile age classes
extern basic::Array<float> Fec;                 // (0 To 20) eggs per kg
extern basic::Array<float> Sfry;                // (0 To 20) egg-to-fry survival
extern basic::Array<float> SeJuv;               // (0 To 20) fry to age 1
extern basic::Array<float> CompK;               // (0 To 20) "Comp K"
extern basic::Array<float> Ppred;               // (0 To 20) egg and fry predation share
extern basic::Array<Integer> RchFry;            // (0 To 20) reach of that predation
extern basic::Array<Integer> Pwk1;              // (0 To 20) first month it matters
extern basic::Array<Integer> Pwk2;              // (0 To 20) last month
extern basic::Array<float> Htype;               // (0 To 20) dilution exponent
extern basic::Array<float> BaseAbundance;       // (0 To 20 type)
extern basic::Array<Integer> SpareInts;         // (0 To 20, 0 To 3) kept unchanged
extern basic::Array<std::string> HabFactorName; // (0 To 6)
extern basic::Array<std::string> StageName;     // (0 To 3)
extern basic::Array<Integer> HabFlag;           // (0 To NSpecies, 0 To 6, 0 To 3) -1 acts
extern basic::Array<float> HabCurve;            // (0 To NSpecies, 0 To 6, 0 To 3, 0 To 20)
extern basic::Array<float> HabScale;            // (0 To NSpecies, 0 To 6, 0 To 3)
extern basic::Array<Integer> HabWhen;           // (0 To NSpecies, 0 To 6, 0 To 3)
extern basic::Array<Integer> HabDur;            // (0 To NSpecies, 0 To 6, 0 To 3)
extern basic::Array<Integer> HabWhere;          // (0 To NSpecies, 0 To 6, 0 To 3)
extern basic::Array<float> VulMonth;            // (0 To 20, 0 To 12) by month of age
extern basic::Array<Integer> BreedMonth;        // (0 To 20)
extern basic::Array<Boolean> HabOnlyFlag;       // (0 To 20)
extern basic::Array<float> HarvestRate;         // (0 To 20, 0 To 100 simulation year)
extern basic::Array<Integer> MinAgeTaken;       // (0 To 20)
extern basic::Array<float> HatchAdd;            // (0 To 20)
extern basic::Array<Integer> HatchYr1;          // (0 To 20)
extern basic::Array<float> HatchYr2;            // (0 To 20)
extern Integer NLinks;
extern basic::Array<Integer> LinkPred;          // (0 To 200) predator type
extern basic::Array<Integer> LinkPrey;          // (0 To 200) prey type
extern basic::Array<float> LinkFoodProp;        // (0 To 200) share of the predator's diet
extern basic::Array<float> LinkPredProp;        // (0 To 200) share of the prey's mortality

// ---- observed population data ----------------------------------------------------------
extern basic::Array<float> StdCatch;      // (1 To 20, 1 To NReaches, 47 To 98) slot 47 the mean
extern basic::Array<Boolean> HasYear47Row; // (1 To 20)

// ---- monthly habitat and food web --------------------------------------------------------
extern basic::Array<float> HabVar1, HabVar2, HabVar3, HabVar4, HabVar5, HabVar6; // (0 To 30, 0 To 12)
extern basic::Array<float> WarmTribArea;      // (0 To 30, 0 To 12)
extern basic::Array<float> BackwaterArea;     // (0 To 30, 0 To 12)
extern basic::Array<float> HabVarMonthMean;   // (0 To 20, 0 To 6, 0 To 12)
extern basic::Array<float> HabVarSum;         // (0 To 20, 0 To 6, 0 To 30)
extern basic::Array<float> HabSuit;           // (0 To 20, 0 To 30, 0 To 4, 0 To 12)
extern basic::Array<float> MonthHabAccum;     // (0 To NSpecies, FirstReach To LastReach)
extern basic::Array<float> StageHabSum;       // (0 To NSpecies, FirstReach To LastReach, 1 To 3)

// ---- set-up and year step ------------------------------------------------------------------
extern basic::Array<float> BaseDensity;         // (0 To 20 type, 0 To 30 reach)
extern basic::Array<float> ReachShare;          // (0 To 20, 0 To 30)
extern basic::Array<float> TotalAbundance;      // (0 To 20)
extern basic::Array<float> SpatialOverlap;      // (0 To NSpecies + 3, same)
extern basic::Array<float> OtherFoodProp;       // (0 To 20) share of diet from outside
extern basic::Array<float> GrowthIncr;          // (0 To 20)
extern basic::Array<float> GrowthIncrMax;       // (0 To 20)
extern basic::Array<float> WeightAtAge;         // (0 To 20, 0 To 20)
extern basic::Array<float> NumbersAtAge;        // (0 To 20, 0 To 20)
extern basic::Array<float> EquilRecruits;       // (0 To 20)
extern basic::Array<float> AdultNumbers;        // (0 To 20)
extern basic::Array<float> MatRecruits;         // (0 To 20)
extern basic::Array<float> BaseJuveniles;       // (0 To 20)
extern basic::Array<float> StageSurvBase;       // (0 To 20, 0 To 3)
extern basic::Array<float> StageSurv;           // (0 To 20, 0 To 3)
extern basic::Array<float> CompKImplied;        // (0 To 20)
extern basic::Array<float> MonthWeightSum;      // (0 To 20)
extern basic::Array<float> MonthSurvCurve;      // (0 To 20, 0 To 12)
extern basic::Array<float> EggPredMort;         // (0 To 20)
extern basic::Array<float> EggPredIndex;        // (0 To 20)
extern basic::Array<float> EggPredIndexBase;    // (0 To 20)
extern basic::Array<float> RecruitHabIndex;     // (0 To 20, 0 To 30)
extern basic::Array<float> RecruitHabIndexBase; // (0 To 20, 0 To 30)
extern basic::Array<float> StageHabTotal;       // (0 To 20, 0 To 4)
extern basic::Array<float> RecruitRateB;        // (0 To 20)
extern basic::Array<float> ReachRecruitFactor;  // (0 To 20, 0 To 30)
extern basic::Array<float> ReachRecruitRatio;   // (0 To 20, 0 To 30)
extern basic::Array<float> BHCapacity;          // (0 To 20)

// ---- procedures -----------------------------------------------------------------------------
// False when the file was refused (a message has told why; the parameters are unchanged).
bool LoadParameters(const std::string& path);
void SaveParameters(const std::string& path);
void LoadObservedCatch(const std::string& workbook, const std::string& sheet, Integer firstYear,
                       Integer lastYear);
void LoadTroutAngling(const std::string& workbook, const std::string& sheet, Integer firstYear,
                      Integer lastYear);
void ResetFoodRatios();
void SaveBaseFoodRatios();
void InitPopulations(Integer flag);
// OtherMortProp and OtherFoodProp of every type as the set-up leaves them: 1 less the
// proportions of the links that prey on the type, and 1 less those in which it is the
// predator (each + 1e-10); nothing is told.
void SetLinkComplements();
void StepHabitatVariables(Integer& year, Integer& month);
void StepHabitatSuitability(Integer& year, Integer& month);
void StepFoodWeb(Integer& month);
void StepYear(Integer& year);
void SolveRecruitRate(Integer species);
void ComputeEggPredIndex(Integer year);
// The food types' totals over the simulated reaches and each reach's share of them.
void SumFoodTypes();
// Why a whole-model run cannot start on the parameters (a division by zero or a logarithm of
// 0 in the set-up), naming the species and the parameter; "" when it can.
std::string CheckRunParameters();

} // namespace Popsubs
