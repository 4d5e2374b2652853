// morph: the tributary and backwater habitat file, an input of the fish populations' habitat
// step: per reach the tributary's accessible length and each warm-water habitat kind's size and
// extent against the flow classes.
#pragma once
#include "state/morph_state.h"

#include <string>

namespace morph {

// Reads the file into the tables whole, or gives why it was not ("" when it was): then the
// tables are unchanged. A missing file raises error 53.
std::string ReadTribHabitat(const std::string& path);
// The same, telling a refused file; false then.
bool LoadTribHabitat(const std::string& path);
void SaveTribHabitat(const std::string& path);

} // namespace morph
