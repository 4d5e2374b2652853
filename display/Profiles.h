// Profiles: the downstream profiles of the run's results along the river.
#pragma once
#include "platform/basic/basic.h"

namespace Profiles {

using basic::Integer;

void FormatProfiles();
void UpdateProfiles(Integer& year, Integer& month);

} // namespace Profiles
