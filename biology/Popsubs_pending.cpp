// Steps of Popsubs still to be built: each is an empty step so that start-up, the driver and
// the menus call it in its place. Whoever builds one deletes it here and writes it in a file
// of their own.
#include "Popsubs.h"

namespace Popsubs {

void LoadParameters(const std::string&) {}
void SaveParameters(const std::string&) {}
void LoadObservedCatch(const std::string&, const std::string&, Integer, Integer) {}
void LoadTroutAngling(const std::string&, const std::string&, Integer, Integer) {}
void ResetFoodRatios() {}
void SaveBaseFoodRatios() {}
void InitPopulations(Integer) {}
void StepHabitatVariables(Integer&, Integer&) {}
void StepHabitatSuitability(Integer&, Integer&) {}
void StepFoodWeb(Integer&) {}
void StepYear(Integer&) {}

} // namespace Popsubs
