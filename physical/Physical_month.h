// Physical: the month step of the river's hydrology — the month's flow periods, the daily and
// hourly flows, stages and widths of every reach from the release scenario, the year's
// power-value loss, and the look-ups over the six reference release volumes.
#pragma once
#include "physical/Physical.h"
#include "platform/basic/basic.h"
#include "state/Physical_state.h"

#include <algorithm>

namespace Physical {

// Where a volume lies among the reference volumes MonRelVol(1..6) (index 0 is volume 0 with
// value 0), found once for every table looked up at that volume: the month's volume for its
// daily and hourly flows, each period's for its power value.
class VolumeBracket {
public:
    VolumeBracket(const basic::Array<float>& volumes, float volume);
    // The upper volume index 1..6 of the bracket; the lower one is k - 1.
    int k() const { return k_; }
    // A table's value at the volume from its values at indexes k - 1 and k (the first is not
    // used when k is 1: the lower point is then volume 0 with value 0).
    float at(float lower, float upper) const {
        if (flat_)
            return upper; // no scenario loaded: the tables have no volumes to lie between
        const float y0 = k_ == 1 ? 0.0f : lower;
        const float slope = basic::DivS(upper - y0, dv_);
        return y0 + slope * dx_;
    }

private:
    int k_ = 1;
    float dv_ = 0, dx_ = 0;
    bool flat_ = false;
};

// A table indexed (month, volume index) at the volume of a bracket: PowerValue and the like.
inline float InterpByVolume(const VolumeBracket& b, const basic::Array<float>& table, int month) {
    return b.at(table(month, b.k() - 1), table(month, b.k()));
}
// Linear look-up over the reference volumes MonRelVol(1..6) of a table indexed (month,
// volume index): below the smallest volume in proportion to the volume, above the largest
// along the two largest.
float InterpByVolume(const basic::Array<float>& table, int month, float volume);

// A reach's flow at the volume of a bracket from the scenario's flows at its two volumes. The
// stage tables start at zero flow, and a release above the largest reference volume can
// extrapolate a flow (most often a night-time one) below it: such a flow is taken as 0.
inline float FlowByVolume(const VolumeBracket& b, float lower, float upper) {
    return std::max(b.at(lower, upper), 0.0f);
}
// The month's mean daily flow of a reach from ScenDailyFlow(month, volume index, reach).
inline float InterpDailyFlow(const VolumeBracket& b, const basic::Array<float>& table, int month,
                             int reach) {
    return FlowByVolume(b, table(month, b.k() - 1, reach), table(month, b.k(), reach));
}
// The flows of hours 1..24 of a reach's on-peak (day type 1) or off-peak (2) day from
// ScenHourlyFlow(day type, month, volume index, reach, hour), into flows[1..24].
inline void InterpHourlyFlows(const VolumeBracket& b, const basic::Array<float>& table, int dayType,
                              int month, int reach, float (&flows)[25]) {
    const basic::Line<const float> lo = table.line(dayType, month, b.k() - 1, reach).Within(1, 24);
    const basic::Line<const float> hi = table.line(dayType, month, b.k(), reach).Within(1, 24);
    for (int h = 1; h <= 24; ++h)
        flows[h] = FlowByVolume(b, lo[h], hi[h]);
}

// Reads the year's diurnal-pattern scenario when the pattern changes (always in year 1).
void LoadYearScenario(basic::Integer& year);

// The flow periods of the month stepped: one of weight 1, or before, during and after a spike.
// Periods of weight 0 are not stepped.
struct FlowPeriods {
    int n = 1;
    float f[4] = {0, 1, 0, 0}; // f[1..3]
    bool spike = false;
    float volume = 0;      // release volume outside the spike (acre-feet)
    float spikeVolume = 0; // volume of the spike within the month (acre-feet)
};
// The periods of the month the model clock stands on (month 1..12), with the messages of a
// spike that does not fit its month.
FlowPeriods MonthFlowPeriods(int month);

} // namespace Physical
