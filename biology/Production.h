// Production: water temperature, oxygen, algae, detritus, bottom insects and drift by reach,
// riparian vegetation by stage slice and the reach indicator populations.
#pragma once
#include "platform/basic/basic.h"
#include "platform/inputs/parameter_file.h"
#include "state/Production_state.h"

#include <string>

namespace Production {

using basic::Boolean;
using basic::Integer;

// ---- procedures -----------------------------------------------------------------------------
void LoadTemperatures(const std::string& workbook, const std::string& sheet);
// True when the file was applied; a damaged file is reported (naming the file and line) and
// every parameter keeps what it held. A missing file raises error 53.
bool LoadParameters(const std::string& path);
// The same without the message: "" when the file was applied, else why it was not, to follow
// "The production parameter file <path> " ("cannot be used, line 9: ..."). Start-up ends on it.
std::string ReadParameters(const std::string& path);
// The file as it is read, written, checked by its editors and tried at its bounds.
const inputs::ParameterFile& ProductionParameterFile();
void SaveParameters(const std::string& path);
void LoadObservedProduction(const std::string& workbook, const std::string& sheet,
                            Integer firstYear, Integer lastYear);
void ResetVegetation();
void ResetState();
void StepVegetationYear(Integer& year);
void DrawVegetationProfile();
void StepIndicatorPopsYear(Integer& year);
void StepTemperature(Integer& month);
void StepOxygen(Integer& month);
void StepAlgaeDetritus(Integer& month);
void DrawAlgaeProfile(Integer& month);
void StepBenthosDrift();
// How deep a period's highest stage stood over an eddy slice: its damage to the slice's types.
void FloodVegetation(Integer& reach, Integer& slice, float& depth, float& share);
// The same for every eddy slice of a reach, from the period's highest stage (ft): the sand
// budget's report of each flow period.
void FloodReachVegetation(Integer reach, float highestStage);
// 1 when the type tolerates the slice's water-level index, else 0.95.
float VegTolerance(Integer type, float waterIndex);
// One year of population `population` in `reach`, fed `food`.
void UpdateIndicatorPop(Integer population, Integer reach, float food);
// The same year for a population of `size`, stored nowhere: "" with the new size in `next`,
// or why the parameters give none (PopS not within 0..1, PopR / (1 / PopS - 1) not above 1,
// PopV 0, the size plus PopA2 0, no real recruitment).
std::string IndicatorPopUpdate(Integer population, float size, float food, float& next);

} // namespace Production
