// morph: the river's morphology — tributaries, eddies, backwaters, substrate and fans by reach,
// and the tributary and backwater habitat.
#pragma once
#include "platform/basic/basic.h"

#include <string>

namespace morph {

using basic::Integer;

// ---- per-reach arrays, dimensioned by Main::AllocReachArrays -----------------------------
extern basic::Array<std::string> TribName;     // (1 To NReaches)
extern basic::Array<float> TribFlow;           // (1 To NReaches, 0 To 600 record month)
extern basic::Array<float> TribFlowOrig;       // (1 To NReaches, 0 To 600)
extern basic::Array<float> CumTribFlow;        // (1 To NReaches, 0 To 600)
extern basic::Array<float> TribSedConc;        // (0 To 2, 1 To NReaches, 0 To 600)
extern basic::Array<float> TribSedConcOrig;    // (0 To 2, 1 To NReaches, 0 To 600)
extern basic::Array<float> TribAccessLength;   // (1 To NReaches)
extern basic::Array<float> TribHabMax;         // (1 To 3 kind, 1 To NReaches)
extern basic::Array<float> TribHabCurve;       // (1 To 3, 1 To NReaches, 0 To 20)
extern basic::Array<Integer> NBackwaters;      // (FirstReach To LastReach)
extern basic::Array<Integer> NEddies;          // (0 To 3 size, FirstReach To LastReach)
extern basic::Array<Integer> NChanMargins;     // (FirstReach To LastReach)
extern basic::Array<float> SliceSubstrate;     // (1 To NReaches, 1 To NSlices, 0 To 5)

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
