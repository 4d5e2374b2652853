// Profiles: the downstream profiles of the run's results along the river.
#pragma once
#include "platform/basic/basic.h"
#include "platform/ui/ui_chart.h"

#include <vector>

namespace Profiles {

using basic::Integer;

// The six profile charts of the river profiles window (1..6); the window lends them widgets.
// A month a run draws while no window shows a chart is laid out on it when it is asked for.
ui::Chart& Profile(int slot);

void FormatProfiles();
void SetProfileAxis();
void UpdateProfiles(Integer& year, Integer& month);
void RedrawProfiles();

// Value points of each simulated reach (FirstReach..LastReach) on the profile's mile axis:
// every reach gets at least one, and the counts follow the reaches' miles cumulatively so the
// points stay under their axis labels; each reach's points are followed by one 0 point.
std::vector<int> ReachPointCounts();
// The x positions of a profile: the simulated river's whole miles, or more when short reaches
// need their point.
int ProfileXCount();

} // namespace Profiles
