// Rec: the recreation parameter file (.rec) as its readers, its writer, the angling and rafting
// windows and the bounds test take it: the angling section, then after the line "RAFTING" the
// rafting section, every value with its line, domain and the variable it fills.
#pragma once
#include "platform/inputs/parameter_file.h"

namespace Rec {

// The angling section: the dynamic effort, the effort shares of the reaches and the months,
// the year's effort and each loaded species' catchability and vulnerabilities.
const inputs::ParameterFile& AnglingSection();
// The rafting section: the trip types with their launches, preferences and schedules, and the
// camp sizes.
const inputs::ParameterFile& RaftingSection();

} // namespace Rec
