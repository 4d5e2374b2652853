// morph: the river's morphology — tributaries, eddies, backwaters, substrate and fans by reach.
// The tributary and backwater habitat, an input of the fish populations, is in
// biology/morph_habitat.h.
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
void LoadTribAttributes(const std::string& workbook, const std::string& sheet);
void LoadFanBasinAreas(const std::string& workbook, const std::string& sheet);

} // namespace morph
