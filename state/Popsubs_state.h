// Popsubs: the animal populations' parameters, habitat, food web, set-up and year-step state,
// and the observed catch and angling records.
#pragma once
#include "platform/basic/basic.h"
#include "state/state.h"

#include <string>

namespace Popsubs {

KESTRAVA_STATE_MODULE(Popsubs);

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
// The observed catch: species by model index 1..20, years 47..98 with slot 47 the long-term mean.
constexpr int MaxModelIndex = 20;
constexpr int FirstYearSlot = 47, LastYearSlot = 98;

// ---- per-reach arrays, sized by the reach table -----------------------------
// By (reach, year)
KESTRAVA_ARRAY(float, AnglerHours, state::Plain, state::SimReaches, basic::Bnd(47, 98));
KESTRAVA_ARRAY(float, TroutCatch, state::Plain, state::SimReaches, basic::Bnd(47, 98));

// ---- grazing and predation pressure read by the production steps -------------------------
// Types 1..NSpecies are the species; NSpecies + 1, + 2, + 3 the food types "Aquat. insects",
// "Terr. insects" and "Cladophora". While a ratio holds 0 the production steps see no change
// in the animals' eating.
KESTRAVA_VAR(Integer, NSpecies, state::Plain);
// By (reach, type)
KESTRAVA_ARRAY(float, FoodConsRatio, state::Plain, basic::Bnd(0, MaxReach), basic::Bnd(0, MaxType));
// The base year's ratios
KESTRAVA_ARRAY(float, BaseFoodConsRatio, state::Plain, basic::Bnd(0, MaxReach),
               basic::Bnd(0, MaxType));
// Share of mortality not from eating
KESTRAVA_ARRAY(float, OtherMortProp, state::PopSetUp, basic::Bnd(0, MaxType));

// ---- the population parameter file ------------------------------------------------------
KESTRAVA_ARRAY(std::string, SpeciesName, state::Plain, basic::Bnd(0, MaxType + 2));
// Share staying in its reach.
KESTRAVA_ARRAY(float, Wpo, state::Plain, basic::Bnd(0, MaxType));
// Weight at maturity (kg).
KESTRAVA_ARRAY(float, Alpha, state::Plain, basic::Bnd(0, MaxType));
KESTRAVA_ARRAY(float, AlphaMax, state::Plain, basic::Bnd(0, MaxType)); // at low density
KESTRAVA_ARRAY(float, Rho, state::Plain, basic::Bnd(0, MaxType));      // growth slope
KESTRAVA_ARRAY(float, Sbase, state::Plain, basic::Bnd(0, MaxType));    // adult survival
// Juvenile survival.
KESTRAVA_ARRAY(float, SbaseJuv, state::Plain, basic::Bnd(0, MaxType));
// Juvenile age classes.
KESTRAVA_ARRAY(Integer, AgeMat, state::Plain, basic::Bnd(0, MaxType));
KESTRAVA_ARRAY(float, Fec, state::Plain, basic::Bnd(0, MaxType)); // eggs per kg
// Egg-to-fry survival.
KESTRAVA_ARRAY(float, Sfry, state::Plain, basic::Bnd(0, MaxType));
// Fry to age 1.
KESTRAVA_ARRAY(float, SeJuv, state::PopSetUp, basic::Bnd(0, MaxType));
KESTRAVA_ARRAY(float, CompK, state::Plain, basic::Bnd(0, MaxType)); // "Comp K"
// Egg and fry predation share.
KESTRAVA_ARRAY(float, Ppred, state::Plain, basic::Bnd(0, MaxType));
// Reach of that predation.
KESTRAVA_ARRAY(Integer, RchFry, state::Plain, basic::Bnd(0, MaxType));
// First month it matters.
KESTRAVA_ARRAY(Integer, Pwk1, state::Plain, basic::Bnd(0, MaxType));
KESTRAVA_ARRAY(Integer, Pwk2, state::Plain, basic::Bnd(0, MaxType)); // last month
KESTRAVA_ARRAY(float, Htype, state::Plain, basic::Bnd(0, MaxType));  // dilution exponent
KESTRAVA_ARRAY(float, BaseAbundance, state::PopSetUp, basic::Bnd(0, MaxType));
// Kept unchanged.
KESTRAVA_ARRAY(Integer, SpareInts, state::Plain, basic::Bnd(0, MaxType), basic::Bnd(0, 3));
KESTRAVA_ARRAY(std::string, HabFactorName, state::Plain, basic::Bnd(0, NFactors));
KESTRAVA_ARRAY(std::string, StageName, state::Plain, basic::Bnd(0, NStages));
// -1: the factor acts
KESTRAVA_ARRAY(Integer, HabFlag, state::Plain, state::Counted(0, NSpecies),
               basic::Bnd(0, NFactors), basic::Bnd(0, NStages));
KESTRAVA_ARRAY(float, HabCurve, state::Plain, state::Counted(0, NSpecies),
               basic::Bnd(0, NFactors), basic::Bnd(0, NStages), basic::Bnd(0, NCurvePoints));
KESTRAVA_ARRAY(float, HabScale, state::Plain, state::Counted(0, NSpecies),
               basic::Bnd(0, NFactors), basic::Bnd(0, NStages));
KESTRAVA_ARRAY(Integer, HabWhen, state::Plain, state::Counted(0, NSpecies),
               basic::Bnd(0, NFactors), basic::Bnd(0, NStages));
KESTRAVA_ARRAY(Integer, HabDur, state::Plain, state::Counted(0, NSpecies),
               basic::Bnd(0, NFactors), basic::Bnd(0, NStages));
KESTRAVA_ARRAY(Integer, HabWhere, state::Plain, state::Counted(0, NSpecies),
               basic::Bnd(0, NFactors), basic::Bnd(0, NStages));
// By month of age.
KESTRAVA_ARRAY(float, VulMonth, state::Plain, basic::Bnd(0, MaxType), basic::Bnd(0, 12));
KESTRAVA_ARRAY(Integer, BreedMonth, state::Plain, basic::Bnd(0, MaxType));
KESTRAVA_ARRAY(Boolean, HabOnlyFlag, state::Plain, basic::Bnd(0, MaxType));
// By type and simulation year.
KESTRAVA_ARRAY(float, HarvestRate, state::Plain, basic::Bnd(0, MaxType),
               basic::Bnd(0, MaxHarvestYears));
KESTRAVA_ARRAY(Integer, MinAgeTaken, state::PopSetUp, basic::Bnd(0, MaxType));
KESTRAVA_ARRAY(float, HatchAdd, state::Plain, basic::Bnd(0, MaxType));
KESTRAVA_ARRAY(Integer, HatchYr1, state::Plain, basic::Bnd(0, MaxType));
KESTRAVA_ARRAY(float, HatchYr2, state::Plain, basic::Bnd(0, MaxType));
KESTRAVA_VAR(Integer, NLinks, state::Plain);
// Predator type.
KESTRAVA_ARRAY(Integer, LinkPred, state::Plain, basic::Bnd(0, MaxLinks));
KESTRAVA_ARRAY(Integer, LinkPrey, state::Plain, basic::Bnd(0, MaxLinks)); // prey type
// Share of the predator's diet.
KESTRAVA_ARRAY(float, LinkFoodProp, state::Plain, basic::Bnd(0, MaxLinks));
// Share of the prey's mortality.
KESTRAVA_ARRAY(float, LinkPredProp, state::Plain, basic::Bnd(0, MaxLinks));

// ---- observed population data ----------------------------------------------------------
KESTRAVA_ARRAY(float, StdCatch, state::Plain, basic::Bnd(1, MaxModelIndex), state::Reaches,
               basic::Bnd(FirstYearSlot, LastYearSlot));
KESTRAVA_ARRAY(Boolean, HasYear47Row, state::Plain, basic::Bnd(1, MaxModelIndex));

// ---- monthly habitat and food web --------------------------------------------------------
KESTRAVA_ARRAY(float, HabVar1, state::Plain, basic::Bnd(0, MaxReach), basic::Bnd(0, 12));
KESTRAVA_ARRAY(float, HabVar2, state::Plain, basic::Bnd(0, MaxReach), basic::Bnd(0, 12));
KESTRAVA_ARRAY(float, HabVar3, state::Plain, basic::Bnd(0, MaxReach), basic::Bnd(0, 12));
KESTRAVA_ARRAY(float, HabVar4, state::Plain, basic::Bnd(0, MaxReach), basic::Bnd(0, 12));
KESTRAVA_ARRAY(float, HabVar5, state::Plain, basic::Bnd(0, MaxReach), basic::Bnd(0, 12));
KESTRAVA_ARRAY(float, HabVar6, state::Plain, basic::Bnd(0, MaxReach), basic::Bnd(0, 12));
KESTRAVA_ARRAY(float, WarmTribArea, state::Plain, basic::Bnd(0, MaxReach), basic::Bnd(0, 12));
KESTRAVA_ARRAY(float, BackwaterArea, state::Plain, basic::Bnd(0, MaxReach), basic::Bnd(0, 12));
KESTRAVA_ARRAY(float, HabVarMonthMean, state::Plain, basic::Bnd(0, MaxType),
               basic::Bnd(0, NFactors), basic::Bnd(0, 12));
KESTRAVA_ARRAY(float, HabVarSum, state::Plain, basic::Bnd(0, MaxType), basic::Bnd(0, NFactors),
               basic::Bnd(0, MaxReach));
KESTRAVA_ARRAY(float, HabSuit, state::Plain, basic::Bnd(0, MaxType), basic::Bnd(0, MaxReach),
               basic::Bnd(0, 4), basic::Bnd(0, 12));
KESTRAVA_ARRAY(float, MonthHabAccum, state::Plain, state::Counted(0, NSpecies), state::SimReaches);
KESTRAVA_ARRAY(float, StageHabSum, state::Plain, state::Counted(0, NSpecies), state::SimReaches,
               basic::Bnd(1, 3));

// ---- set-up and year step ------------------------------------------------------------------
// By (type, reach)
KESTRAVA_ARRAY(float, BaseDensity, state::PopSetUp, basic::Bnd(0, MaxType),
               basic::Bnd(0, MaxReach));
KESTRAVA_ARRAY(float, ReachShare, state::PopSetUp, basic::Bnd(0, MaxType), basic::Bnd(0, MaxReach));
KESTRAVA_ARRAY(float, TotalAbundance, state::PopSetUp, basic::Bnd(0, MaxType));
// By type
KESTRAVA_ARRAY(float, SpatialOverlap, state::PopSetUp, state::Counted(0, NSpecies, 1, 3),
               state::Counted(0, NSpecies, 1, 3));
// Share of diet from outside
KESTRAVA_ARRAY(float, OtherFoodProp, state::PopSetUp, basic::Bnd(0, MaxType));
KESTRAVA_ARRAY(float, GrowthIncr, state::PopSetUp, basic::Bnd(0, MaxType));
KESTRAVA_ARRAY(float, GrowthIncrMax, state::PopSetUp, basic::Bnd(0, MaxType));
KESTRAVA_ARRAY(float, WeightAtAge, state::PopSetUp, basic::Bnd(0, MaxType), basic::Bnd(0, MaxAge));
KESTRAVA_ARRAY(float, NumbersAtAge, state::PopSetUp, basic::Bnd(0, MaxType), basic::Bnd(0, MaxAge));
KESTRAVA_ARRAY(float, EquilRecruits, state::PopSetUp, basic::Bnd(0, MaxType));
KESTRAVA_ARRAY(float, AdultNumbers, state::PopSetUp, basic::Bnd(0, MaxType));
KESTRAVA_ARRAY(float, MatRecruits, state::Plain, basic::Bnd(0, MaxType));
KESTRAVA_ARRAY(float, BaseJuveniles, state::PopSetUp, basic::Bnd(0, MaxType));
KESTRAVA_ARRAY(float, StageSurvBase, state::PopSetUp, basic::Bnd(0, MaxType),
               basic::Bnd(0, NStages));
KESTRAVA_ARRAY(float, StageSurv, state::PopSetUp, basic::Bnd(0, MaxType), basic::Bnd(0, NStages));
KESTRAVA_ARRAY(float, CompKImplied, state::PopSetUp, basic::Bnd(0, MaxType));
KESTRAVA_ARRAY(float, MonthWeightSum, state::PopSetUp, basic::Bnd(0, MaxType));
KESTRAVA_ARRAY(float, MonthSurvCurve, state::PopSetUp, basic::Bnd(0, MaxType), basic::Bnd(0, 12));
KESTRAVA_ARRAY(float, EggPredMort, state::PopSetUp, basic::Bnd(0, MaxType));
KESTRAVA_ARRAY(float, EggPredIndex, state::Plain, basic::Bnd(0, MaxType));
KESTRAVA_ARRAY(float, EggPredIndexBase, state::Plain, basic::Bnd(0, MaxType));
KESTRAVA_ARRAY(float, RecruitHabIndex, state::Plain, basic::Bnd(0, MaxType),
               basic::Bnd(0, MaxReach));
KESTRAVA_ARRAY(float, RecruitHabIndexBase, state::Plain, basic::Bnd(0, MaxType),
               basic::Bnd(0, MaxReach));
KESTRAVA_ARRAY(float, StageHabTotal, state::Plain, basic::Bnd(0, MaxType), basic::Bnd(0, 4));
KESTRAVA_ARRAY(float, RecruitRateB, state::Plain, basic::Bnd(0, MaxType));
KESTRAVA_ARRAY(float, ReachRecruitFactor, state::Plain, basic::Bnd(0, MaxType),
               basic::Bnd(0, MaxReach));
KESTRAVA_ARRAY(float, ReachRecruitRatio, state::Plain, basic::Bnd(0, MaxType),
               basic::Bnd(0, MaxReach));
KESTRAVA_ARRAY(float, BHCapacity, state::Plain, basic::Bnd(0, MaxType));

} // namespace Popsubs
