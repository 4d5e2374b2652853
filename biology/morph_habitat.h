// morph: the tributary and backwater habitat file, an input of the fish populations' habitat
// step: per reach the tributary's accessible length and each warm-water habitat kind's size and
// extent against the flow classes.
#pragma once
#include "platform/inputs/parameter_file.h"
#include "state/morph_state.h"

#include <string>

namespace morph {

// The warm habitat of a reach is its tributary's width times its accessible length and the
// areas of its pond and backwaters, each times its extent at the month's flow: lengths and
// sizes are never negative and stay far below what their products and sums can carry. As the
// file's reader and the habitat editor take them.
inline constexpr inputs::Domain AccessLength = inputs::within(0, 1e6),
                                HabitatSize = inputs::within(0, 1e9),
                                Extent = inputs::within(0, 1);

// Reads the file into the tables whole, or gives why it was not ("" when it was): then the
// tables are unchanged. A missing file raises error 53.
std::string ReadTribHabitat(const std::string& path);
// The same, telling a refused file; false then.
bool LoadTribHabitat(const std::string& path);
// Writes the simulated reaches' values.
void SaveTribHabitat(const std::string& path);
// The file as it is read, written, checked by its editor and tried at its bounds: its first
// line gives the reaches it holds, then each reach's values.
const inputs::ParameterFile& TribHabitatFile();

} // namespace morph
