// Sediment: the sand budget of eddies, channel margins and the pools and bed of each reach,
// its storage capacities and its physical parameter file.
#pragma once
#include "platform/basic/basic.h"

#include <string>

namespace Sediment {

using basic::Integer;

// ---- per-reach arrays, dimensioned by Main::AllocReachArrays -----------------------------
extern basic::Array<Integer> BeachMax;   // (FirstReach To LastReach, 0 To 3)
extern basic::Array<float> BeachCurve;   // (FirstReach To LastReach, 0 To 3, 0 To 50)
extern basic::Array<Integer> BeachSliceLo; // (FirstReach To LastReach)
extern basic::Array<Integer> BeachSliceHi; // (FirstReach To LastReach)
extern basic::Array<float> SandStore;    // (1 To 3 type, FirstReach To LastReach, 0 To NSlices)
extern basic::Array<float> BedCap20K;    // (FirstReach To LastReach)
extern basic::Array<float> SedBudgetError; // (FirstReach To LastReach)
extern basic::Array<float> SedConc;      // (0 To 2 size class, 1 To NReaches)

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
