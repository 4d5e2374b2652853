// morph: the tributary and backwater habitat file, an input of the fish populations' habitat
// step: per reach the tributary's accessible length and each warm-water habitat kind's size and
// extent against the flow classes.
#pragma once
#include "state/morph_state.h"

#include <string>

namespace morph {

// False when the file was refused (a message has told why; the tables are unchanged).
bool LoadTribHabitat(const std::string& path);
void SaveTribHabitat(const std::string& path);

} // namespace morph
