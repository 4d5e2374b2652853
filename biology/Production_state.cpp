// The shared state of Production: every variable of its header, defined once.
#include "biology/Production.h"

namespace Production {

using basic::Array;
using basic::Bnd;

Array<float> DetritusBudget;
Array<float> BenthosFeedRate;
Array<float> Benthos;
Array<float> BenthosGroup;
Array<float> Drift;
Array<float> TerrInsects;
Array<float> TerrDetritus;
Array<float> WaterTemp;
Array<float> Oxygen;
Array<float> Detritus;
Array<float> Algae;
Array<float> SecchiDepth;
Array<float> ObsProduction;
Array<float> VegCover;
Array<float> VegDamage;
// Halved at each flooding; a dry slice also gains half its height above the water, so 4 becomes 2
// when wet and 5 when dry by 6 feet.
Array<float> SliceWaterIndex;
// The second bound follows NIndPops when a parameter file is read, once the array is dimensioned.
Array<float> IndPop;

Array<float> PrevWettedMin{Bnd(0, MaxFixedReach)};
Array<float> RefractDetritus{Bnd(0, MaxFixedReach)};

Array<float> AlgaeByBand;
Array<float> NoonStage;
float BenthosFeedCoef = 0;
Array<float> VegCoverReach;

// Indexed by month, 1 to 12; LoadTemperatures replaces both tables together, and only after the
// sheet was read.
Array<float> BaseTemp{Bnd(0, 12)};
Array<float> EquilTemp{Bnd(0, 12)};

Integer NIndPops = 0;
float NElevBands = 0;
float MileDayToFtSec = 0;

float HeatEx = 0;

float OxyExchange = 0, GRa = 0, GRb = 0, GRc = 0, LakeOutflowO2 = 0;
float FineWgt = 0, BaseLightExt = 0, TurbLightExt = 0, MaxAlgae = 0, MinWinterProd = 0;
float PhotoEff = 0;
// DetritusSink is a divisor, so a parameter file must give at least 0.001; it is 0 until one is
// read.
float LakeDetritus = 0, AvgDetritusInit = 0, AlgalDetritusProd = 0, DetritusSink = 0;
float NatDetritus = 0, TribDetritus = 0;
float BenthosBase = 0, GrowthEff = 0, BaseLoss = 0, Q10 = 0, Colonization = 0;
float LakeDrift = 0, DriftRate = 0, DriftSink = 0, NatDrift = 0;
float RmaxRatio = 0, AlgaeAvail = 0, DryingLossPower = 0, MinSandScour = 0, ScourRemain = 0;
float LabileAlgal = 0, LabileTerr = 0, TerrDetritusPerSpate = 0, DetritusEaten = 0;
float RefractDecay = 0;

Integer NVegTypes = 0, NVegMortPoints = 0;
float MinVegCover = 0;
Array<std::string> VegTypeName{Bnd(0, MaxVegTypes)};
Array<Boolean> VegSubstrateOK{Bnd(0, 6), Bnd(0, 5)};
Array<float> VegGrowth{Bnd(0, 6)};
Array<float> VegDkill{Bnd(0, 6)};
Array<Integer> VegWmin{Bnd(0, 6)};
Array<Integer> VegWmax{Bnd(0, 6)};
Array<float> VegBugProd{Bnd(0, 6)};
Array<float> VegDetrProd{Bnd(0, 6)};
// The first index is the type held back, the second its competitor. With a weighted cover sum of
// 0.4 and growth 0.5, a year multiplies the cover by 0.6 * 0.5 + 1 = 1.3.
Array<float> VegCompetition{Bnd(0, 6), Bnd(0, 6)};
// The second index is the damage class: 0 for damage that rounds to 0, and NVegMortPoints for
// everything at or beyond the last point.
Array<float> VegMortCurve{Bnd(0, MaxVegTypes), Bnd(0, MaxVegMortPoints)};

Integer NIndFoodTypes = 0;
Array<std::string> IndFoodName{Bnd(0, 10)};
Array<std::string> IndPopName{Bnd(0, MaxIndPops)};
Array<float> PopR{Bnd(0, MaxIndPops)};
Array<float> PopS{Bnd(0, MaxIndPops)};
Array<float> PopV{Bnd(0, MaxIndPops)};
Array<float> PopA1{Bnd(0, MaxIndPops)};
Array<float> PopA2{Bnd(0, MaxIndPops)};
Array<float> PopImmig{Bnd(0, MaxIndPops)};
Array<float> PopFoodProp{Bnd(0, MaxIndPops), Bnd(0, MaxIndFoodTypes)};

} // namespace Production
