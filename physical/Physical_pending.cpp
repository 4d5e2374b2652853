// Steps of Physical still to be built: each is an empty step so that start-up, the driver and
// the menus call it in its place. Whoever builds one deletes it here and writes it in a file
// of their own.
#include "Physical.h"

namespace Physical {

void ReadExpSequence(const std::string&) {}
void WriteExpSequence(const std::string&) {}
void ReadReleaseVolumes(const std::string&, const std::string&, Integer) {}
void ReadQsvwFile(const std::string&) {}
void ReadHabFile(const std::string&) {}
void ReadMainTemp(const std::string&, const std::string&) {}
void ReadMainSed(const std::string&, const std::string&) {}
void ReadScenarioFile(const std::string&) {}
void SetReferenceSlices() {}
void MonthlyStep(Integer&, Integer&) {}

} // namespace Physical
