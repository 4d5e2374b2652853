// Steps of morph still to be built: each is an empty step so that start-up, the driver and
// the menus call it in its place. Whoever builds one deletes it here and writes it in a file
// of their own.
#include "morph.h"

namespace morph {

void LoadSpateEvents(const std::string&, const std::string&) {}
void LoadTribInflows(const std::string&, const std::string&) {}
void LoadReachCharacteristics(const std::string&, const std::string&) {}
void LoadSubstrate(const std::string&, const std::string&) {}
void LoadTribHabitat(const std::string&) {}
void SaveTribHabitat(const std::string&) {}
void LoadTribAttributes(const std::string&, const std::string&) {}
void LoadFanBasinAreas(const std::string&, const std::string&) {}

} // namespace morph
