// The shared state of Production: every variable of its header, defined once.
#include "Production.h"

namespace Production {

basic::Array<float> DetritusBudget;
basic::Array<float> BenthosFeedRate;
basic::Array<float> Benthos;
basic::Array<float> BenthosGroup;
basic::Array<float> Drift;
basic::Array<float> TerrInsects;
basic::Array<float> TerrDetritus;
basic::Array<float> WaterTemp;
basic::Array<float> Oxygen;
basic::Array<float> Detritus;
basic::Array<float> Algae;
basic::Array<float> SecchiDepth;
basic::Array<float> ObsProduction;
basic::Array<float> VegCover;
basic::Array<float> VegDamage;
basic::Array<float> SliceWaterIndex;
basic::Array<float> IndPop;
Integer NIndPops = 0;
float NElevBands = 0;
float MileDayToFtSec = 0;

float HeatEx = 0;

} // namespace Production
