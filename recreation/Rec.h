// Rec: river recreation — rafting trips and launches, campsites on the sand bars, trout
// angling effort and catch, and their economic values.
#pragma once
#include "platform/basic/basic.h"

#include <string>

namespace Rec {

using basic::Integer;

// ---- per-reach arrays, dimensioned by Main::AllocReachArrays -----------------------------
extern basic::Array<float> ReachEffort;      // (FirstReach To LastReach)
extern basic::Array<float> AngCatchByReach;  // (FirstReach To LastReach)
extern basic::Array<float> AngCPUEByReach;   // (FirstReach To LastReach)
extern basic::Array<float> AngEffortByReach; // (FirstReach To LastReach)

// ---- state that start-up sets ---------------------------------------------------------------
extern basic::Array<Integer> PeoplePerCamp; // (1 To 3) largest party a camp size takes
extern Integer RecMonth;                    // month last given to MonthStep, 0 before

// ---- procedures -----------------------------------------------------------------------------
void LoadRaftingParameters(const std::string& path);
void LoadAnglingParameters(const std::string& path);
void SaveParameters(const std::string& path);
void LoadEconomicValues(const std::string& workbook, const std::string& sheet);
void InitRafting();
void MonthStep(Integer month);
void StepAnglingYear(Integer& year);

} // namespace Rec
