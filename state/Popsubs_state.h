// Popsubs: the animal populations' parameters, habitat, food web, set-up and year-step state,
// and the observed catch and angling records.
#pragma once
#include "platform/basic/basic.h"
#include "state/state.h"

#include <string>

namespace Popsubs {

inline constexpr const char* StateModule = "Popsubs";
using basic::Boolean;
using basic::Integer;
using basic::Long;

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

// ---- per-reach arrays, sized by the reach table -----------------------------
KESTRAVA_ARRAY(float, AnglerHours, state::Plain, state::SimReaches, basic::Bnd(47, 98)); // (FirstReach To LastReach, 47 To 98 year)
KESTRAVA_ARRAY(float, TroutCatch, state::Plain, state::SimReaches, basic::Bnd(47, 98)); // (FirstReach To LastReach, 47 To 98)

// ---- grazing and predation pressure read by the production steps -------------------------
// Types 1..NSpecies are the species; NSpecies + 1, + 2, + 3 the food types "Aquat. insects",
// "Terr. insects" and "Cladophora". While a ratio holds 0 the production steps see no change
// in the animals' eating.
KESTRAVA_VAR(Integer, NSpecies, state::Plain);
KESTRAVA_ARRAY(float, FoodConsRatio, state::Plain, basic::Bnd(0, MaxReach), basic::Bnd(0, MaxType)); // (0 To 30 reach, 0 To 20 type)
KESTRAVA_ARRAY(float, BaseFoodConsRatio, state::Plain, basic::Bnd(0, MaxReach), basic::Bnd(0, MaxType)); // (0 To 30, 0 To 20) the base year's ratios
KESTRAVA_ARRAY(float, OtherMortProp, state::PopSetUp, basic::Bnd(0, MaxType)); // (0 To 20) share of mortality not from eating

// ---- the population parameter file -----------------------------------------------------
KESTRAVA_ARRAY(std::string, SpeciesName, state::Plain, basic::Bnd(0, MaxType + 2)); // (0 To 22)
KESTRAVA_ARRAY(float, Wpo, state::Plain, basic::Bnd(0, MaxType)); // (0 To 20) share staying in its reach
KESTRAVA_ARRAY(float, Alpha, state::Plain, basic::Bnd(0, MaxType)); // (0 To 20) weight at maturity (kg)
KESTRAVA_ARRAY(float, AlphaMax, state::Plain, basic::Bnd(0, MaxType)); // (0 To 20) at low density
KESTRAVA_ARRAY(float, Rho, state::Plain, basic::Bnd(0, MaxType)); // (0 To 20) growth slope
KESTRAVA_ARRAY(float, Sbase, state::Plain, basic::Bnd(0, MaxType)); // (0 To 20) adult survival
KESTRAVA_ARRAY(float, SbaseJuv, state::Plain, basic::Bnd(0, MaxType)); // (0 To 20) juvenile survival
KESTRAVA_ARRAY(Integer, AgeMat, state::Plain, basic::Bnd(0, MaxType)); // (0 To 20) juvenile age classes
KESTRAVA_ARRAY(float, Fec, state::Plain, basic::Bnd(0, MaxType)); // (0 To 20) eggs per kg
KESTRAVA_ARRAY(float, Sfry, state::Plain, basic::Bnd(0, MaxType)); // (0 To 20) egg-to-fry survival
KESTRAVA_ARRAY(float, SeJuv, state::PopSetUp, basic::Bnd(0, MaxType)); // (0 To 20) fry to age 1
KESTRAVA_ARRAY(float, CompK, state::Plain, basic::Bnd(0, MaxType)); // (0 To 20) "Comp K"
KESTRAVA_ARRAY(float, Ppred, state::Plain, basic::Bnd(0, MaxType)); // (0 To 20) egg and fry predation share
KESTRAVA_ARRAY(Integer, RchFry, state::Plain, basic::Bnd(0, MaxType)); // (0 To 20) reach of that predation
KESTRAVA_ARRAY(Integer, Pwk1, state::Plain, basic::Bnd(0, MaxType)); // (0 To 20) first month it matters
KESTRAVA_ARRAY(Integer, Pwk2, state::Plain, basic::Bnd(0, MaxType)); // (0 To 20) last month
KESTRAVA_ARRAY(float, Htype, state::Plain, basic::Bnd(0, MaxType)); // (0 To 20) dilution exponent
KESTRAVA_ARRAY(float, BaseAbundance, state::PopSetUp, basic::Bnd(0, MaxType)); // (0 To 20 type)
KESTRAVA_ARRAY(Integer, SpareInts, state::Plain, basic::Bnd(0, MaxType), basic::Bnd(0, 3)); // (0 To 20, 0 To 3) kept unchanged
KESTRAVA_ARRAY(std::string, HabFactorName, state::Plain, basic::Bnd(0, NFactors)); // (0 To 6)
KESTRAVA_ARRAY(std::string, StageName, state::Plain, basic::Bnd(0, NStages)); // (0 To 3)
KESTRAVA_ARRAY(Integer, HabFlag, state::Plain, basic::Bnd(0, 0), basic::Bnd(0, NFactors), basic::Bnd(0, NStages)); // (0 To NSpecies, 0 To 6, 0 To 3) -1 acts
KESTRAVA_ARRAY(float, HabCurve, state::Plain, basic::Bnd(0, 0), basic::Bnd(0, NFactors), basic::Bnd(0, NStages), basic::Bnd(0, NCurvePoints)); // (0 To NSpecies, 0 To 6, 0 To 3, 0 To 20)
KESTRAVA_ARRAY(float, HabScale, state::Plain, basic::Bnd(0, 0), basic::Bnd(0, NFactors), basic::Bnd(0, NStages)); // (0 To NSpecies, 0 To 6, 0 To 3)
KESTRAVA_ARRAY(Integer, HabWhen, state::Plain, basic::Bnd(0, 0), basic::Bnd(0, NFactors), basic::Bnd(0, NStages)); // (0 To NSpecies, 0 To 6, 0 To 3)
KESTRAVA_ARRAY(Integer, HabDur, state::Plain, basic::Bnd(0, 0), basic::Bnd(0, NFactors), basic::Bnd(0, NStages)); // (0 To NSpecies, 0 To 6, 0 To 3)
KESTRAVA_ARRAY(Integer, HabWhere, state::Plain, basic::Bnd(0, 0), basic::Bnd(0, NFactors), basic::Bnd(0, NStages)); // (0 To NSpecies, 0 To 6, 0 To 3)
KESTRAVA_ARRAY(float, VulMonth, state::Plain, basic::Bnd(0, MaxType), basic::Bnd(0, 12)); // (0 To 20, 0 To 12) by month of age
KESTRAVA_ARRAY(Integer, BreedMonth, state::Plain, basic::Bnd(0, MaxType)); // (0 To 20)
KESTRAVA_ARRAY(Boolean, HabOnlyFlag, state::Plain, basic::Bnd(0, MaxType)); // (0 To 20)
KESTRAVA_ARRAY(float, HarvestRate, state::Plain, basic::Bnd(0, MaxType), basic::Bnd(0, MaxHarvestYears)); // (0 To 20, 0 To 100 simulation year)
KESTRAVA_ARRAY(Integer, MinAgeTaken, state::PopSetUp, basic::Bnd(0, MaxType)); // (0 To 20)
KESTRAVA_ARRAY(float, HatchAdd, state::Plain, basic::Bnd(0, MaxType)); // (0 To 20)
KESTRAVA_ARRAY(Integer, HatchYr1, state::Plain, basic::Bnd(0, MaxType)); // (0 To 20)
KESTRAVA_ARRAY(float, HatchYr2, state::Plain, basic::Bnd(0, MaxType)); // (0 To 20)
KESTRAVA_VAR(Integer, NLinks, state::Plain);
KESTRAVA_ARRAY(Integer, LinkPred, state::Plain, basic::Bnd(0, MaxLinks)); // (0 To 200) predator type
KESTRAVA_ARRAY(Integer, LinkPrey, state::Plain, basic::Bnd(0, MaxLinks)); // (0 To 200) prey type
KESTRAVA_ARRAY(float, LinkFoodProp, state::Plain, basic::Bnd(0, MaxLinks)); // (0 To 200) share of the predator's diet
KESTRAVA_ARRAY(float, LinkPredProp, state::Plain, basic::Bnd(0, MaxLinks)); // (0 To 200) share of the prey's mortality

// ---- observed population data ----------------------------------------------------------
KESTRAVA_ARRAY(float, StdCatch, state::Plain, basic::Bnd(1, 20), basic::Bnd(1, 1), basic::Bnd(47, 98)); // (1 To 20, 1 To NReaches, 47 To 98) slot 47 the mean
KESTRAVA_ARRAY(Boolean, HasYear47Row, state::Plain, basic::Bnd(1, 20)); // (1 To 20)

// ---- monthly habitat and food web --------------------------------------------------------
// (0 To 30, 0 To 12)
KESTRAVA_ARRAY(float, HabVar1, state::Plain, basic::Bnd(0, MaxReach), basic::Bnd(0, 12));
KESTRAVA_ARRAY(float, HabVar2, state::Plain, basic::Bnd(0, MaxReach), basic::Bnd(0, 12));
KESTRAVA_ARRAY(float, HabVar3, state::Plain, basic::Bnd(0, MaxReach), basic::Bnd(0, 12));
KESTRAVA_ARRAY(float, HabVar4, state::Plain, basic::Bnd(0, MaxReach), basic::Bnd(0, 12));
KESTRAVA_ARRAY(float, HabVar5, state::Plain, basic::Bnd(0, MaxReach), basic::Bnd(0, 12));
KESTRAVA_ARRAY(float, HabVar6, state::Plain, basic::Bnd(0, MaxReach), basic::Bnd(0, 12));
KESTRAVA_ARRAY(float, WarmTribArea, state::Plain, basic::Bnd(0, MaxReach), basic::Bnd(0, 12)); // (0 To 30, 0 To 12)
KESTRAVA_ARRAY(float, BackwaterArea, state::Plain, basic::Bnd(0, MaxReach), basic::Bnd(0, 12)); // (0 To 30, 0 To 12)
KESTRAVA_ARRAY(float, HabVarMonthMean, state::Plain, basic::Bnd(0, MaxType), basic::Bnd(0, NFactors), basic::Bnd(0, 12)); // (0 To 20, 0 To 6, 0 To 12)
KESTRAVA_ARRAY(float, HabVarSum, state::Plain, basic::Bnd(0, MaxType), basic::Bnd(0, NFactors), basic::Bnd(0, MaxReach)); // (0 To 20, 0 To 6, 0 To 30)
KESTRAVA_ARRAY(float, HabSuit, state::Plain, basic::Bnd(0, MaxType), basic::Bnd(0, MaxReach), basic::Bnd(0, 4), basic::Bnd(0, 12)); // (0 To 20, 0 To 30, 0 To 4, 0 To 12)
KESTRAVA_ARRAY(float, MonthHabAccum, state::Plain, basic::Bnd(0, 0), basic::Bnd(0, 0)); // (0 To NSpecies, FirstReach To LastReach)
KESTRAVA_ARRAY(float, StageHabSum, state::Plain, basic::Bnd(0, 0), basic::Bnd(0, 0), basic::Bnd(1, 3)); // (0 To NSpecies, FirstReach To LastReach, 1 To 3)

// ---- set-up and year step ------------------------------------------------------------------
KESTRAVA_ARRAY(float, BaseDensity, state::PopSetUp, basic::Bnd(0, MaxType), basic::Bnd(0, MaxReach)); // (0 To 20 type, 0 To 30 reach)
KESTRAVA_ARRAY(float, ReachShare, state::PopSetUp, basic::Bnd(0, MaxType), basic::Bnd(0, MaxReach)); // (0 To 20, 0 To 30)
KESTRAVA_ARRAY(float, TotalAbundance, state::PopSetUp, basic::Bnd(0, MaxType)); // (0 To 20)
KESTRAVA_ARRAY(float, SpatialOverlap, state::PopSetUp, basic::Bnd(0, 0), basic::Bnd(0, 0)); // (0 To NSpecies + 3, same)
KESTRAVA_ARRAY(float, OtherFoodProp, state::PopSetUp, basic::Bnd(0, MaxType)); // (0 To 20) share of diet from outside
KESTRAVA_ARRAY(float, GrowthIncr, state::PopSetUp, basic::Bnd(0, MaxType)); // (0 To 20)
KESTRAVA_ARRAY(float, GrowthIncrMax, state::PopSetUp, basic::Bnd(0, MaxType)); // (0 To 20)
KESTRAVA_ARRAY(float, WeightAtAge, state::PopSetUp, basic::Bnd(0, MaxType), basic::Bnd(0, MaxAge)); // (0 To 20, 0 To 20)
KESTRAVA_ARRAY(float, NumbersAtAge, state::PopSetUp, basic::Bnd(0, MaxType), basic::Bnd(0, MaxAge)); // (0 To 20, 0 To 20)
KESTRAVA_ARRAY(float, EquilRecruits, state::PopSetUp, basic::Bnd(0, MaxType)); // (0 To 20)
KESTRAVA_ARRAY(float, AdultNumbers, state::PopSetUp, basic::Bnd(0, MaxType)); // (0 To 20)
KESTRAVA_ARRAY(float, MatRecruits, state::Plain, basic::Bnd(0, MaxType)); // (0 To 20)
KESTRAVA_ARRAY(float, BaseJuveniles, state::PopSetUp, basic::Bnd(0, MaxType)); // (0 To 20)
KESTRAVA_ARRAY(float, StageSurvBase, state::PopSetUp, basic::Bnd(0, MaxType), basic::Bnd(0, NStages)); // (0 To 20, 0 To 3)
KESTRAVA_ARRAY(float, StageSurv, state::PopSetUp, basic::Bnd(0, MaxType), basic::Bnd(0, NStages)); // (0 To 20, 0 To 3)
KESTRAVA_ARRAY(float, CompKImplied, state::PopSetUp, basic::Bnd(0, MaxType)); // (0 To 20)
KESTRAVA_ARRAY(float, MonthWeightSum, state::PopSetUp, basic::Bnd(0, MaxType)); // (0 To 20)
KESTRAVA_ARRAY(float, MonthSurvCurve, state::PopSetUp, basic::Bnd(0, MaxType), basic::Bnd(0, 12)); // (0 To 20, 0 To 12)
KESTRAVA_ARRAY(float, EggPredMort, state::PopSetUp, basic::Bnd(0, MaxType)); // (0 To 20)
KESTRAVA_ARRAY(float, EggPredIndex, state::Plain, basic::Bnd(0, MaxType)); // (0 To 20)
KESTRAVA_ARRAY(float, EggPredIndexBase, state::Plain, basic::Bnd(0, MaxType)); // (0 To 20)
KESTRAVA_ARRAY(float, RecruitHabIndex, state::Plain, basic::Bnd(0, MaxType), basic::Bnd(0, MaxReach)); // (0 To 20, 0 To 30)
KESTRAVA_ARRAY(float, RecruitHabIndexBase, state::Plain, basic::Bnd(0, MaxType), basic::Bnd(0, MaxReach)); // (0 To 20, 0 To 30)
KESTRAVA_ARRAY(float, StageHabTotal, state::Plain, basic::Bnd(0, MaxType), basic::Bnd(0, 4)); // (0 To 20, 0 To 4)
KESTRAVA_ARRAY(float, RecruitRateB, state::Plain, basic::Bnd(0, MaxType)); // (0 To 20)
KESTRAVA_ARRAY(float, ReachRecruitFactor, state::Plain, basic::Bnd(0, MaxType), basic::Bnd(0, MaxReach)); // (0 To 20, 0 To 30)
KESTRAVA_ARRAY(float, ReachRecruitRatio, state::Plain, basic::Bnd(0, MaxType), basic::Bnd(0, MaxReach)); // (0 To 20, 0 To 30)
KESTRAVA_ARRAY(float, BHCapacity, state::Plain, basic::Bnd(0, MaxType)); // (0 To 20)

} // namespace Popsubs
