// The shared state of Popsubs: every variable of its header, defined once.
#include "Popsubs.h"

namespace Popsubs {

using basic::Array;
using basic::Bnd;

namespace {
// The bounds stand above the arrays because namespace-scope objects of one source file are
// initialized in the order they are written; an array moved above its bound could be sized from a
// bound not yet set.
const Bnd types(0, MaxType);
const Bnd reaches(0, MaxReach);
const Bnd months(0, 12);
const Bnd stages(0, NStages);
const Bnd factors(0, NFactors);
const Bnd ages(0, MaxAge);
Array<float> fourDims(Bnd a, Bnd b, Bnd c, Bnd d) {
    Array<float> x;
    x.ReDim(a, b, c, d);
    return x;
}
} // namespace

basic::Array<float> AnglerHours;
basic::Array<float> TroutCatch;

// Starts at 0, so loops from 1 to NSpecies do nothing until a count is set. The three food types
// follow the species in the type tables, at NSpecies + 1 to NSpecies + 3, so MaxType must leave
// room for them.
Integer NSpecies = 0;
Array<std::string> SpeciesName{Bnd(0, MaxType + 2)};
Array<float> Wpo{types}, Alpha{types}, AlphaMax{types}, Rho{types}, Sbase{types},
    SbaseJuv{types};
Array<Integer> AgeMat{types};
Array<float> Fec{types}, Sfry{types}, SeJuv{types}, CompK{types}, Ppred{types};
Array<Integer> RchFry{types}, Pwk1{types}, Pwk2{types};
Array<float> Htype{types};
Array<float> BaseAbundance{types};
Array<Integer> SpareInts{types, Bnd(0, 3)};
Array<std::string> HabFactorName{factors};
Array<std::string> StageName{stages};
// The habitat tables start with the single species row 0; reading the species count of a parameter
// file sizes them for its species.
Array<Integer> HabFlag{Bnd(0, 0), factors, stages};
Array<float> HabCurve = fourDims(Bnd(0, 0), factors, stages, Bnd(0, NCurvePoints));
Array<float> HabScale{Bnd(0, 0), factors, stages};
Array<Integer> HabWhen{Bnd(0, 0), factors, stages};
Array<Integer> HabDur{Bnd(0, 0), factors, stages};
Array<Integer> HabWhere{Bnd(0, 0), factors, stages};
Array<float> VulMonth{types, months};
Array<Integer> BreedMonth{types};
Array<Boolean> HabOnlyFlag{types};
Array<float> HarvestRate{types, Bnd(0, MaxHarvestYears)};
Array<Integer> MinAgeTaken{types};
Array<float> HatchAdd{types};
Array<Integer> HatchYr1{types};
Array<float> HatchYr2{types};
Integer NLinks = 0;
Array<Integer> LinkPred{Bnd(0, MaxLinks)}, LinkPrey{Bnd(0, MaxLinks)};
Array<float> LinkFoodProp{Bnd(0, MaxLinks)}, LinkPredProp{Bnd(0, MaxLinks)};

// The last index begins at 47, and that entry is what InitPopulations takes as the base density.
Array<float> StdCatch{Bnd(1, 20), Bnd(1, 1), Bnd(47, 98)};
Array<Boolean> HasYear47Row{Bnd(1, 20)};

Array<float> HabVar1{reaches, months}, HabVar2{reaches, months}, HabVar3{reaches, months},
    HabVar4{reaches, months}, HabVar5{reaches, months}, HabVar6{reaches, months};
Array<float> WarmTribArea{reaches, months};
Array<float> BackwaterArea{reaches, months};
Array<float> HabVarMonthMean{types, factors, months};
Array<float> HabVarSum{types, factors, reaches};
Array<float> HabSuit = fourDims(types, reaches, Bnd(0, 4), months);
// One element until sized elsewhere; StepYear indexes this table and the next by species and
// reach, so both need their full size before the first year.
Array<float> MonthHabAccum{Bnd(0, 0), Bnd(0, 0)};
Array<float> StageHabSum{Bnd(0, 0), Bnd(0, 0), Bnd(1, 3)};
Array<float> FoodConsRatio{reaches, types};
Array<float> BaseFoodConsRatio{reaches, types};

Array<float> BaseDensity{types, reaches};
Array<float> ReachShare{types, reaches};
Array<float> TotalAbundance{types};
Array<float> SpatialOverlap{Bnd(0, 0), Bnd(0, 0)};
Array<float> OtherMortProp{types}, OtherFoodProp{types};
Array<float> GrowthIncr{types}, GrowthIncrMax{types};
Array<float> WeightAtAge{types, ages}, NumbersAtAge{types, ages};
Array<float> EquilRecruits{types}, AdultNumbers{types}, MatRecruits{types}, BaseJuveniles{types};
// At index 2 the two hold different things after the set-up: StageSurvBase the survival from fry
// to age 1 alone, StageSurv that survival times the fry per unit of stock.
Array<float> StageSurvBase{types, stages}, StageSurv{types, stages};
Array<float> CompKImplied{types}, MonthWeightSum{types};
Array<float> MonthSurvCurve{types, months};
Array<float> EggPredMort{types}, EggPredIndex{types}, EggPredIndexBase{types};
Array<float> RecruitHabIndex{types, reaches}, RecruitHabIndexBase{types, reaches};
Array<float> StageHabTotal{types, Bnd(0, 4)};
Array<float> RecruitRateB{types};
Array<float> ReachRecruitFactor{types, reaches}, ReachRecruitRatio{types, reaches};
Array<float> BHCapacity{types};

} // namespace Popsubs
