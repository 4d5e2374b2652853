// Physical: what the month step and the release-scenario reader keep to spare work, each kept
// with what it was found from, so that it is found again when that changes: the stage table's
// rows set out for the month's look-ups, and the release-scenario files read so far.
#pragma once
#include "platform/basic/basic.h"
#include "state/Physical_state.h"
#include "state/state.h"

#include <map>
#include <string>
#include <vector>

namespace Physical {

// The rows of a pair of tables (reach, row) set out for the many look-ups of a month step:
// each simulated reach's x and y rows and the slopes of its segments, found once. A look-up
// gives what Interpolate gives, bit for bit, and raises the same error where Interpolate
// would (a segment of no rise divides only when a look-up falls in it). Tables of another
// shape, and reaches outside the simulated ones, are looked up by Interpolate itself.
class TableLookup {
public:
    // Takes the tables as they stand; a later change to them is seen at the next Set.
    void Set(const basic::Array<float>& xTable, const basic::Array<float>& yTable);
    float operator()(int reach, float x) const;

private:
    const basic::Array<float>* x_ = nullptr;
    const basic::Array<float>* y_ = nullptr;
    bool plain_ = false;
    int first_ = 0, last_ = -1, rows_ = 0;
    // By reach index and row index 0..rows-1; the slope of the segment ending at a row.
    std::vector<float> xs_, ys_, slopes_;
    std::vector<unsigned char> divides_; // the segment's division raises an error
    // The tables as they stood at the last Set: the month step sets the look-up out every
    // month, and tables that stand unchanged give the same rows and slopes again.
    struct Seen {
        std::vector<int> bounds;
        std::vector<float> values;
        bool same(const basic::Array<float>& a) const;
        void take(const basic::Array<float>& a);
    };
    Seen seenX_, seenY_;
};

// The stage and the wetted width of a reach at a flow and at a stage, set out afresh at every
// month step (an editor may change the stage table between months).
KESTRAVA_VAR(TableLookup, StageAtFlow, state::Plain);
KESTRAVA_VAR(TableLookup, WidthAtStage, state::Plain);

// Everything a release-scenario file holds, read whole before it replaces the scenario tables.
struct Scenario {
    std::string desc;
    float maxDailyFlow = 0, downRamp = 0, upRamp = 0;
    basic::Boolean flexiFlowFlag = basic::False;
    basic::Array<basic::Long> flexiFlow{basic::Bnd(0, 2), basic::Bnd(0, 3)};
    basic::Array<float> maxDailyFlowChange{basic::Bnd(0, 12)};
    basic::Array<float> minDailyFlow{basic::Bnd(0, 12), basic::Bnd(0, 24)};
    basic::Array<float> monRelVol{basic::Bnd(0, 6)};
    basic::Array<float> powerValue, dailyFlow, hourlyFlow;
};

// Each scenario file is parsed once: a run that changes its diurnal pattern year by year
// takes the tables of a file it has read before from here. A file is read again when it is
// another on disk (its identity, size or times, see basic::FileStamp: a file put back with its
// old size and time is still another), or when the reach table is another.
struct CachedScenario {
    basic::FileStamp stamp;
    int nReaches = 0, firstReach = 0, lastReach = 0;
    Scenario scenario;
};
// By the file's absolute path.
using ScenarioFiles = std::map<std::string, CachedScenario>;
KESTRAVA_VAR(ScenarioFiles, ScenarioCache, state::Plain);

} // namespace Physical
