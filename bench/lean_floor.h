// The lean floor of a physical-only run: the same month steps of the river's hydrology and
// sand budget (flows, stages and widths by hour and reach, the year's power-value loss, the
// sand routed through every slice of the eddies, margins and bed) computed on plain arrays,
// with the release-scenario tables, stage tables and slice zones set out once before the
// loop, every volume bracket found once a month and period, and no bounds checks, messages,
// displays or results store. It is the least the month loop can cost; the real run's time is
// given as a ratio to it, and its results are checked to be the real run's, bit for bit.
#pragma once

#include <string>
#include <vector>

namespace bench {

class LeanFloor {
public:
    // Takes the model as Main::PrepareRun leaves it (tables, parameters, the storage the run
    // starts from) for a run of `years` years from Main::StartYear. False, saying why, when
    // the floor cannot follow the run (a diurnal pattern whose file cannot be read).
    bool prepare(int years, std::string& why);
    // The month loop from the prepared start; may be repeated.
    void run();
    // The floor's months against the real run just made: its results store (flows, stages,
    // concentrations, zone fullness, bed, budget error of every reach and month) and its end
    // state. Empty when every value is the same bit for bit; else what differs, first ones.
    std::vector<std::string> differencesFromModel() const;

private:
    struct Scenario {
        float vols[7] = {};          // reference volumes, index 0 is volume 0
        std::vector<float> power;    // (month 0..12, volume 0..6)
        std::vector<float> daily;    // (month, volume, reach)
        std::vector<float> hourly;   // (day type 0..2, month, volume, reach, hour 0..24)
    };
    struct Month {
        int month, year, curYear, hydMonth, scenario; // scenario: index into scenarios_, -1 none
        float days, volume;
        bool spikeMonth;
        float conc, sandShare;
    };

    float lookUp(const std::vector<float>& xs, const std::vector<float>& ys,
                 const std::vector<float>& slopes, int i, float x) const;
    void budget(int r, int month, float f, float Q, float hiStage, float Qpk, float Qt,
                float ts1, float ts2);

    int first_ = 0, last_ = 0, nr_ = 0, nReaches_ = 0, ns_ = 0, rows_ = 0;
    float sliceThick_ = 0;
    std::vector<Scenario> scenarios_;
    std::vector<float> noAction_; // (month, volume)
    std::vector<Month> months_;
    // Record-month inputs (reach index, record month 0..600).
    std::vector<float> cumTrib_, trib_, tribSed1_, tribSed2_;
    // Stage table by reach index: discharge, stage, width and the slopes of its segments
    // (stage over discharge, width over stage); a segment of no rise has no slope (NaN).
    std::vector<float> q_, s_, w_, slopeS_, slopeW_;
    // Sand: capacities and stores (type 0..3, reach index, slice 0..NSlices), slice discharges
    // and zones (reach index, slice).
    std::vector<float> cap_, sliceQ_;
    std::vector<int> zone_;
    float dest_[4] = {}, erode_ = 0, windErode_ = 0, halfSat_ = 0, slope_ = 0;
    bool fullAdjust_ = false;
    float spikeMag_ = 0, spikeVol_ = 0;
    int spikeDur_ = 0, spikeStDay_ = 0;
    // The state the run starts from, and the state as the floor steps it.
    std::vector<float> store0_, total0_, sedConc0_;
    std::vector<float> store_, total_, sedConc_; // sedConc: (size 0..2, reach 0..NReaches)
    std::vector<float> zoneStore_;               // (type 1..2, reach index, zone 1..4)
    float annLossAcc_ = 0, annLoss_ = 0;
    // The month's reach state and what the results store would hold of each month.
    std::vector<float> monFlow_, monMaxFlow_, monMinFlow_, monMaxStage_, monMinStage_, monWidth_,
        widthAtMax_, widthAtMin_, monSed_, hourlyStage_, budgetErr_;
    std::vector<float> out_; // (month of the run, reach index, Field)
};

} // namespace bench
