// Sediment: the sand budget of eddies, channel margins and the pools and bed of each reach,
// its storage capacities and its physical parameter file.
#pragma once
#include "platform/basic/basic.h"
#include "state/Sediment_state.h"

#include <string>

namespace Sediment {

using basic::Integer;

// ---- procedures -----------------------------------------------------------------------------
// Reads the physical parameter file; a damaged one is reported, and the parameters keep what
// they held. A missing file raises error 53.
void LoadPhysicalParameters(const std::string& path);
// The same without the message: "" when the file was applied, else why it was not (a text
// that follows the file's name).
std::string ReadPhysicalParameters(const std::string& path);
void SavePhysicalParameters(const std::string& path);
void LoadPoolStorageTable(const std::string& workbook, const std::string& sheet);
void InitializeStorage();
void DrawSedimentProfile();

} // namespace Sediment
