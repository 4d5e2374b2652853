// morph: the river's morphology — tributaries, eddies, backwaters, substrate and fans by reach,
// and the tributary and backwater habitat.
#pragma once
#include "platform/basic/basic.h"
#include "state/morph_state.h"

#include <string>

namespace morph {

using basic::Integer;

// ---- procedures -----------------------------------------------------------------------------
void LoadSpateEvents(const std::string& workbook, const std::string& sheet);
void LoadTribInflows(const std::string& workbook, const std::string& sheet);
void LoadReachCharacteristics(const std::string& workbook, const std::string& sheet);
void LoadSubstrate(const std::string& workbook, const std::string& sheet);
// False when the file was refused (a message has told why; the tables are unchanged).
bool LoadTribHabitat(const std::string& path);
void SaveTribHabitat(const std::string& path);
void LoadTribAttributes(const std::string& workbook, const std::string& sheet);
void LoadFanBasinAreas(const std::string& workbook, const std::string& sheet);

} // namespace morph
