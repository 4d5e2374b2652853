// Steps of Rec still to be built: each is an empty step so that start-up, the driver and
// the menus call it in its place. Whoever builds one deletes it here and writes it in a file
// of their own.
#include "Rec.h"

namespace Rec {

void LoadRaftingParameters(const std::string&) {}
void LoadAnglingParameters(const std::string&) {}
void SaveParameters(const std::string&) {}
void LoadEconomicValues(const std::string&, const std::string&) {}
void InitRafting() {}
void MonthStep(Integer) {}
void StepAnglingYear(Integer&) {}

} // namespace Rec
