// Steps of Production still to be built: each is an empty step so that start-up, the driver and
// the menus call it in its place. Whoever builds one deletes it here and writes it in a file
// of their own.
#include "biology/Production.h"

namespace Production {

void ResetVegetation() {}
void StepVegetationYear(Integer&) {}
void DrawVegetationProfile() {}
void StepIndicatorPopsYear(Integer&) {}
void FloodVegetation(Integer&, Integer&, float&, float&) {}
float VegTolerance(Integer, float) { return 1; }
void UpdateIndicatorPop(Integer, Integer, float) {}

} // namespace Production
