// Profiles: the drawings of the downstream profiles that wait for their charts.
#pragma once
#include "platform/basic/basic.h"
#include "state/state.h"

#include <optional>
#include <vector>

namespace Profiles {

KESTRAVA_STATE_MODULE(Profiles);

// A profile's drawing of one month: the value of every series and reach with the reaches'
// point counts, and how the Y range is then set. It is taken from the store when the month
// is drawn and laid out on the chart at once when a window shows the chart, else when the
// chart is next asked for (a window opened later, a redraw, a format): so a profile no
// window shows costs the few values of the store it reads, not its thousands of points.
struct ProfileDrawing {
    std::vector<int> counts;
    std::vector<float> values; // by series, then reach
    int series = 0;
    bool atScale = false; // drawn at the Y range as set, else at the largest value
    float max = 0;
    bool setsMax = false; // a drawing left unlaid still set the Y maximum it would have set
    float laterMax = 0;
};
// The drawing of profile slot i (1 To 6) not yet laid out on its chart.
KESTRAVA_ARRAY(std::optional<ProfileDrawing>, PendingDrawing, state::Plain, basic::Bnd(1, 6));

} // namespace Profiles
