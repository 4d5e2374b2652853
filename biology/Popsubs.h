// Popsubs: the animal populations by species and age, their habitat, food web, harvest and
// hatchery links, and the observed catch and trout angling records.
#pragma once
#include "platform/basic/basic.h"
#include "state/Popsubs_state.h"

namespace inputs {
struct ParameterFile;
}

#include <string>

namespace Popsubs {

using basic::Boolean;
using basic::Integer;

// ---- procedures -----------------------------------------------------------------------------
// False when the file was refused (a message has told why; the parameters are unchanged).
bool LoadParameters(const std::string& path);
// The same without the message: "" when the file was applied, else why it was not, to follow
// "The population parameter file <path> " ("cannot be used, line 12: ..."). Start-up ends on
// it.
std::string ReadParameters(const std::string& path);
void SaveParameters(const std::string& path);
// The file described once: read, written, and the editors' checks of what is typed.
const inputs::ParameterFile& PopulationParameterFile();
void LoadObservedCatch(const std::string& workbook, const std::string& sheet, Integer firstYear,
                       Integer lastYear);
void LoadTroutAngling(const std::string& workbook, const std::string& sheet, Integer firstYear,
                      Integer lastYear);
void ResetFoodRatios();
void SaveBaseFoodRatios();
void InitPopulations(Integer flag);
// OtherMortProp and OtherFoodProp of every type as the set-up leaves them: 1 less the
// proportions of the links that prey on the type, and 1 less those in which it is the
// predator (each + 1e-10); nothing is told.
void SetLinkComplements();
void StepHabitatVariables(Integer& year, Integer& month);
void StepHabitatSuitability(Integer& year, Integer& month);
void StepFoodWeb(Integer& month);
void StepYear(Integer& year);
void SolveRecruitRate(Integer species);
void ComputeEggPredIndex(Integer year);
// The food types' totals over the simulated reaches and each reach's share of them.
void SumFoodTypes();
// Why a whole-model run cannot start on the parameters (a division by zero or a logarithm of
// 0 in the set-up), naming the species and the parameter; "" when it can.
std::string CheckRunParameters();

} // namespace Popsubs
