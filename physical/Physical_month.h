// Physical: the month step of the river's hydrology — the month's flow periods, the daily and
// hourly flows, stages and widths of every reach from the release scenario, the year's
// power-value loss, and the look-ups over the six reference release volumes.
#pragma once
#include "physical/Physical.h"
#include "platform/basic/basic.h"
#include "state/Physical_state.h"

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

// Linear look-up over the reference volumes MonRelVol(1..6) of a table indexed (month,
// volume index): below the smallest volume in proportion to the volume, above the largest
// along the two largest.
float InterpByVolume(const basic::Array<float>& table, int month, float volume);
// The same rule over ScenDailyFlow(month, volume index, reach).
float InterpDailyFlow(const basic::Array<float>& volumes, const basic::Array<float>& table,
                      float volume, int month, int reach);
// The same rule over ScenHourlyFlow(day type, month, volume index, reach, hour); a flow that
// the extrapolation above the largest volume takes below zero is taken as 0.
float InterpHourlyFlow(const basic::Array<float>& volumes, const basic::Array<float>& table,
                       float volume, int month, int reach, int hour, int dayType);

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
