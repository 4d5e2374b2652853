// Steps of Production still to be built: each is an empty step so that start-up, the driver and
// the menus call it in its place. Whoever builds one deletes it here and writes it in a file
// of their own.
#include "Production.h"

namespace Production {

void LoadTemperatures(const std::string&, const std::string&) {}
void LoadParameters(const std::string&) {}
void SaveParameters(const std::string&) {}
void LoadObservedProduction(const std::string&, const std::string&, Integer, Integer) {}
void ResetVegetation() {}
void ResetState() {}
void StepVegetationYear(Integer&) {}
void DrawVegetationProfile() {}
void StepIndicatorPopsYear(Integer&) {}
void StepTemperature(Integer&) {}
void StepOxygen(Integer&) {}
void StepAlgaeDetritus(Integer&) {}
void DrawAlgaeProfile(Integer&) {}
void StepBenthosDrift() {}
void FloodVegetation(Integer&, Integer&, float&, float&) {}

} // namespace Production
