/*
 * Steps the river month by month over flat float arrays and compares the outcome with the model's
 * own run. prepare copies tables, parameters and starting state out of the model, run steps the
 * months from those copies, and differencesFromModel reads the model again, so a model run over
 * the same years has to come between prepare and the comparison. Within a month each flow period
 * sweeps the reaches in ascending order, and budget passes concentrations from one reach to the
 * next. Agreement is judged on bits, so regrouping an expression or swapping float and double can
 * break it.
 */
#include "bench/lean_floor.h"

#include "physical/Physical.h"
#include "physical/Physical_hydraulics.h"
#include "physical/Physical_hydroinputs.h"
#include "physical/Physical_month.h"
#include "physical/Physical_scenario.h"
#include "physical/Sediment.h"
#include "physical/Sediment_budget.h"
#include "physical/Sediment_capacity.h"
#include "physical/Sediment_parfile.h"
#include "physical/morph.h"
#include "physical/morph_loaders.h"
#include "shell/Main.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <map>

namespace bench {

namespace {

// Slots of one reach and month in out_. Zone takes eight slots, two store types by four zones, so
// Bed is 14, BudgetErr 15 and Fields, the record's length, 16.
enum Field { MinFlow, MaxFlow, MinStage, MaxStage, Sed1, Sed2, Zone, Bed = Zone + 8, BudgetErr, Fields };

// Sizes include an index 0, so that months 1..12, hours 1..24 and record months 1..600 keep their
// own numbers as indexes.
constexpr int Months = 13, Vols = 7, Hours = 25, Records = 601;

// One rule over the reference volumes, its bracket found once for the volume: value(k) is
// the table's value at volume index k.
struct VolumeBracket {
    int k = 1;
    float v0 = 0, dv = 0, dx = 0;
    bool flat = false;
    // Finds the first k from 1 whose volume lies above the given one. Volume 650 in 500, 600, 700
    // gives k = 3, v0 = 600, dv = 100 and dx = 50. Past the last volume k stays 6, so the top
    // segment is extended.
    VolumeBracket(const float* vols, float volume) {
        while (k <= 6 && !(volume < vols[k]))
            ++k;
        if (k > 6)
            k = 6;
        v0 = k == 1 ? 0.0f : vols[k - 1];
        flat = vols[k] == v0;
        dv = vols[k] - v0;
        dx = volume - v0;
    }
    // The table's values at volume indexes 0..6, `stride` apart.
    float at(const float* values, std::size_t stride) const {
        const float yk = values[k * stride];
        // Two equal volumes would make dv zero, so the upper value is returned before the
        // division.
        if (flat)
            return yk;
        // Below the first reference volume the line starts from zero; the table's own entry at
        // index 0 is not used.
        const float y0 = k == 1 ? 0.0f : values[(k - 1) * stride];
        const float slope = (yk - y0) / dv;
        return y0 + slope * dx;
    }
};

// Compares bits, not values: a NaN matches an identical NaN, while 0 and -0 differ.
bool same(float a, float b) {
    return std::memcmp(&a, &b, sizeof a) == 0;
}

} // namespace

// Must run after the model is set up and before it steps, because the stores and concentrations
// copied here are the ones run starts from. Parameters are copied too, so later changes in the
// model don't reach the floor until it is prepared again.
bool LeanFloor::prepare(int years, std::string& why) {
    using namespace Physical;
    first_ = Main::FirstReach;
    last_ = Main::LastReach;
    nr_ = last_ - first_ + 1;
    nReaches_ = Main::NReaches;
    ns_ = NSlices;
    sliceThick_ = SliceThick;
    rows_ = QTab.UBound(2);
    // lookUp needs at least one segment, hence two rows, and the copying below reads the rows as
    // 1..rows_.
    if (nr_ < 1 || QTab.LBound(2) != 1 || rows_ < 2) {
        why = "the reach or stage tables are not those of a river the floor can step";
        return false;
    }

    // Every release-scenario file the run's years name, read once, with the tables the month
    // step looks up.
    scenarios_.clear();
    // Maps a scenario code to its index in scenarios_. A failed read is kept as -1, so the same
    // file is not tried again for a later year.
    std::map<int, int> byCode;
    months_.clear();
    for (int y = 1; y <= years; ++y) {
        const int curYear = Main::StartYear + y - 1;
        int scenario = -1;
        const int code = DiurnalCode.InRange({curYear}) ? DiurnalCode(curYear) : 0;
        if (code >= 1 && code <= NDiurnalScenarios && !DiurnalScenario(code).empty()) {
            const auto it = byCode.find(code);
            if (it != byCode.end()) {
                scenario = it->second;
            } else {
                bool read = false;
                try {
                    read = ReadScenarioFile(DiurnalScenario(code) + ".sts");
                } catch (const std::exception&) {
                }
                if (read) {
                    // The tables are copied out right after the read, since the next scenario file
                    // is read through the same ones.
                    Scenario sc;
                    for (int v = 0; v < Vols; ++v)
                        sc.vols[v] = MonRelVol(v);
                    sc.power.assign(PowerValue.data(), PowerValue.data() + PowerValue.size());
                    sc.daily.assign(Months * Vols * nr_, 0);
                    sc.hourly.assign(3 * Months * Vols * nr_ * Hours, 0);
                    for (int m = 0; m < Months; ++m)
                        for (int v = 0; v < Vols; ++v)
                            for (int i = 0; i < nr_; ++i) {
                                // The reach varies fastest, so neighbouring volumes lie nr_ floats
                                // apart; run passes that as the stride.
                                sc.daily[(m * Vols + v) * nr_ + i] = ScenDailyFlow(m, v, first_ + i);
                                for (int d = 0; d <= 2; ++d)
                                    for (int h = 0; h < Hours; ++h)
                                        sc.hourly[(((d * Months + m) * Vols + v) * nr_ + i) * Hours +
                                                  h] = ScenHourlyFlow(d, m, v, first_ + i, h);
                            }
                    scenario = static_cast<int>(scenarios_.size());
                    scenarios_.push_back(std::move(sc));
                }
                byCode[code] = scenario;
            }
        }
        // run has no table to fall back on in its first month, so the first year must have one. A
        // later year without a readable file goes on with the scenario of the year before.
        if (y == 1 && scenario < 0) {
            why = "the first year's release-scenario file cannot be read";
            return false;
        }
        for (int m = 1; m <= 12; ++m) {
            Month mo{};
            mo.month = m;
            mo.year = y;
            mo.curYear = curYear;
            // Years 48 to 97 map to record months 1 to 600, and 98 starts the record again: 97 in
            // month 12 gives 49 * 12 + 12 = 600, and 98 in month 1 gives 1. The result indexes
            // arrays of Records entries without a check, so it has to stay within 0..600.
            mo.hydMonth = curYear > 97 ? (curYear - 98) * 12 + m : (curYear - 48) * 12 + m;
            // Only month 1 carries the scenario, because run changes tables at the turn of a year.
            mo.scenario = m == 1 ? scenario : -1;
            mo.days = Main::DaysInMonth(m);
            mo.volume = RelVol(mo.hydMonth);
            mo.spikeMonth = SpikeMonth(mo.hydMonth) != basic::False;
            // With the flag set, years up to 62 take the recorded concentration of their month;
            // from 63 on, or without the flag, one constant applies.
            if (Sediment::HistMVDSSConc != basic::False && curYear < 63) {
                mo.conc = MainSed(first_, mo.hydMonth);
                mo.sandShare = Sediment::PreMVDPropSand;
            } else {
                mo.conc = Sediment::MVDSSConc;
                mo.sandShare = Sediment::PostMVDPropSand;
            }
            months_.push_back(mo);
        }
    }
    noAction_.assign(NoActionPowerValue.data(),
                     NoActionPowerValue.data() + NoActionPowerValue.size());

    cumTrib_.assign(nr_ * Records, 0);
    trib_ = tribSed1_ = tribSed2_ = cumTrib_;
    for (int i = 0; i < nr_; ++i)
        for (int t = 0; t < Records; ++t) {
            cumTrib_[i * Records + t] = morph::CumTribFlow(first_ + i, t);
            trib_[i * Records + t] = morph::TribFlow(first_ + i, t);
            tribSed1_[i * Records + t] = morph::TribSedConc(1, first_ + i, t);
            tribSed2_[i * Records + t] = morph::TribSedConc(2, first_ + i, t);
        }

    // Marks a segment whose ends have equal x. lookUp can't land on one between two rows, as it
    // needs xs[k-1] <= x < xs[k]; only extending a flat last segment would give NaN.
    const float noSlope = std::numeric_limits<float>::quiet_NaN();
    q_.assign(nr_ * rows_, 0);
    s_ = w_ = q_;
    slopeS_.assign(nr_ * rows_, noSlope);
    slopeW_ = slopeS_;
    for (int i = 0; i < nr_; ++i) {
        for (int k = 0; k < rows_; ++k) {
            q_[i * rows_ + k] = QTab(first_ + i, k + 1);
            s_[i * rows_ + k] = StageTab(first_ + i, k + 1);
            w_[i * rows_ + k] = WidthTab(first_ + i, k + 1);
        }
        for (int k = 1; k < rows_; ++k) {
            // A segment's slope is kept at its upper row, so row 0 of each reach keeps NaN and is
            // never looked up.
            const int a = i * rows_ + k - 1, b = a + 1;
            if (q_[b] != q_[a])
                slopeS_[b] = (s_[b] - s_[a]) / (q_[b] - q_[a]);
            if (s_[b] != s_[a])
                slopeW_[b] = (w_[b] - w_[a]) / (s_[b] - s_[a]);
        }
    }

    const int slices = ns_ + 1;
    // Type 0 and, for types 1 and 2, slice 0 are only there to keep the model's numbering. Type 3,
    // the bed, uses slice 0 as its one running store.
    cap_.assign(4 * nr_ * slices, 0);
    store0_ = cap_;
    sliceQ_.assign(nr_ * slices, 0);
    zone_.assign(nr_ * slices, 0);
    for (int i = 0; i < nr_; ++i)
        for (int s = 0; s <= ns_; ++s) {
            for (int t = 1; t <= 3; ++t) {
                cap_[(t * nr_ + i) * slices + s] = Sediment::SandStoreCap(t, first_ + i, s);
                store0_[(t * nr_ + i) * slices + s] = Sediment::SandStore(t, first_ + i, s);
            }
            sliceQ_[i * slices + s] = SliceQ(first_ + i, s);
            // Zone 0 means that the slice belongs to no zone; budget leaves such slices out of the
            // zone sums.
            zone_[i * slices + s] = s >= 1 ? Sediment::SliceZone(first_ + i, s) : 0;
        }
    total0_.assign(4 * nr_, 0);
    for (int t = 0; t <= 3; ++t)
        for (int i = 0; i < nr_; ++i)
            total0_[t * nr_ + i] = Sediment::StoreTotal(t, first_ + i);
    // Covers reaches 0..NReaches, not just the ones stepped, because budget reads reach r - 1 and
    // run writes the inflow at reach 1.
    sedConc0_.assign(3 * (nReaches_ + 1), 0);
    for (int k = 0; k <= 2; ++k)
        for (int r = 1; r <= nReaches_; ++r)
            sedConc0_[k * (nReaches_ + 1) + r] = Sediment::SedConc(k, r);
    for (int t = 0; t <= 3; ++t)
        dest_[t] = Sediment::SandDest(t);
    erode_ = Sediment::ErodeRate;
    windErode_ = Sediment::WindErodeRate;
    fullAdjust_ = Sediment::FullAdjustErode != basic::False;
    halfSat_ = Sediment::RelStoreHalfSat;
    slope_ = Sediment::RelStoreSlope;
    spikeMag_ = SpikeMag;
    spikeVol_ = SpikeVol;
    spikeDur_ = SpikeDur;
    spikeStDay_ = SpikeStDay;
    out_.assign(months_.size() * nr_ * Fields, 0);
    return true;
}

// The stage table's look-up over reach index i: x in xs gives ys, along the slopes of the
// segments.
float LeanFloor::lookUp(const std::vector<float>& xs, const std::vector<float>& ys,
                        const std::vector<float>& slopes, int i, float x) const {
    const float* xt = &xs[i * rows_];
    // Finds the first row above x. With xs 1000, 2000, 4000 and x = 3000, k is 2, and the result
    // is ys[1] plus slopes[2] times 1000.
    int k = 0;
    while (k < rows_ && !(x < xt[k]))
        ++k;
    // Below the table the first value holds, whereas above it the last segment is extended.
    if (k == 0)
        return ys[i * rows_];
    const int hi = k == rows_ ? rows_ - 1 : k;
    return ys[i * rows_ + hi - 1] + slopes[i * rows_ + hi] * (x - xt[hi - 1]);
}

// Routes one period's sediment through reach r, where f is the period's share of the month. It
// reads what the call for reach r - 1 left in sedConc_, so reaches must come in ascending order.
void LeanFloor::budget(int r, int month, float f, float Q, float hiStage, float Qpk, float Qt,
                       float ts1, float ts2) {
    const int i = r - first_, slices = ns_ + 1, sc = nReaches_ + 1;
    float* conc1 = &sedConc_[1 * sc];
    float* conc2 = &sedConc_[2 * sc];
    // Nothing is carried without flow, and Q is a divisor below. The stores stay as they were.
    if (!(Q > 0) || !(f > 0)) {
        conc1[r] = conc2[r] = 0;
        budgetErr_[i] = 0;
        return;
    }
    // Clears the sums of all reaches at once, so the first reach has to come before the others add
    // theirs.
    if (r == first_)
        std::fill(zoneStore_.begin(), zoneStore_.end(), 0.0f);
    double old = 0;
    for (int t = 1; t <= 3; ++t) {
        old += total_[t * nr_ + i];
        total_[t * nr_ + i] = 0;
    }
    // Size 2 is only mixed, never stored. With Q = 5000, of which 1000 is tributary at 2, and 1
    // from upstream, the result is (2000 + 4000) / 5000 = 1.2.
    conc2[r] = (ts2 * Qt + (Q - Qt) * conc2[r - 1]) / Q;
    const float days = Main::DaysInMonth(month) * f;
    // The slice that the highest stage reaches: stage 1200 with slices of 500 gives 2 + 1 = 3.
    // Clamping comes before the cast, so a very high stage can't overflow the int.
    const double mm = std::floor(hiStage / sliceThick_) + 1;
    const int M = static_cast<int>(std::clamp(mm, 1.0, static_cast<double>(ns_)));
    // Turns concentration times flow into the period's load, with 86400 seconds to a day; conc1 is
    // divided by the same factor at the end.
    const float In = (ts1 * Qt + (Q - Qt) * conc1[r - 1]) * 86400 * days;

    // A reference into store_, so each change below is kept for the next period.
    float& bed = store_[(3 * nr_ + i) * slices];
    const float bedCap = cap_[(3 * nr_ + i) * slices + M];
    bed += dest_[3] * In;
    float E = 0;
    if (bed > bedCap) {
        E = bed - bedCap;
        bed = bedCap;
    }
    const float destSum = dest_[1] + dest_[2];
    // With no share for types 1 and 2 the bed's surplus has nowhere to settle and goes back to the
    // water through Ex.
    const float unplaced = destSum > 0 ? 0.0f : E;
    float X = 0;
    const double S = slope_, HS = std::pow(static_cast<double>(halfSat_), S);
    const float* sq = &sliceQ_[i * slices];
    const int* zone = &zone_[i * slices];
    Sediment::SlicePass pass{f, M, Qpk, S, HS, fullAdjust_, erode_, windErode_, 0, 0};
    for (int t = 1; t <= 2; ++t) {
        float* st = &store_[(t * nr_ + i) * slices];
        const float* cp = &cap_[(t * nr_ + i) * slices];
        float* zs = &zoneStore_[(t * nr_ + i) * 5];
        pass.arriving = dest_[t] * In;
        // Splits the bed's surplus by the two shares: 0.2 and 0.3 give type 1 a part of 0.4 and
        // type 2 a part of 0.6.
        pass.bedSurplus = (destSum > 0 ? std::max(0.0f, dest_[t] / destSum) : 0.0f) * E;
        float C = 0;
        // Goes from the top slice down because C carries sand from each slice to the one below.
        // What is left after slice 1 is collected in X for the bed.
        for (int s = ns_; s >= 1; --s) {
            pass.step(s, st[s], cp[s], sq[s], C);
            if (s == 1)
                X += C;
            if (zone[s])
                zs[zone[s]] += st[s];
            total_[t * nr_ + i] += st[s];
        }
    }
    // The bed may overflow a second time from what came down the slices; this surplus, B, goes to
    // the water.
    bed += X;
    float B = 0;
    if (bed > bedCap) {
        B = bed - bedCap;
        bed = bedCap;
    }
    // With full adjustment, erosion shrinks with the bed's fullness: 30 in a capacity of 100 gives
    // about 0.3. The small constant avoids dividing by zero.
    const float phiB = fullAdjust_ ? std::min(1.0f, bed / (bedCap + 0.00000001f)) : 1.0f;
    // Erosion can't take more than the bed holds. The inner max keeps the upper bound from falling
    // below the lower one, which std::clamp requires.
    const float eb = std::clamp(bed * erode_ * phiB * f, 0.0f, std::max(bed, 0.0f));
    bed -= eb;
    total_[3 * nr_ + i] = bed;
    const float Ex = B + eb + unplaced;
    const float passThrough = In * (1 - (dest_[1] + dest_[2] + dest_[3]));
    conc1[r] = (passThrough + Ex) / (Q * 86400 * days);
    double total = 0;
    for (int t = 1; t <= 3; ++t)
        total += total_[t * nr_ + i];
    // What leaves plus the growth of the stores minus what came in, which is zero but for rounding
    // when sand is conserved.
    const double residual = static_cast<double>(Ex) + (total - old) - In;
    budgetErr_[i] = static_cast<float>(residual / 1000000);
}

void LeanFloor::run() {
    // Starting from the copies is what lets run be repeated with the same result.
    store_ = store0_;
    total_ = total0_;
    sedConc_ = sedConc0_;
    zoneStore_.assign(3 * nr_ * 5, 0);
    const int sc = nReaches_ + 1;
    monFlow_.assign(nr_, 0);
    monMaxFlow_ = monMinFlow_ = monMaxStage_ = monMinStage_ = monWidth_ = widthAtMax_ =
        widthAtMin_ = budgetErr_ = monFlow_;
    // Size 1 is kept in the first nr_ entries and size 2 in the next nr_; hourlyStage_ is split
    // the same way by day type.
    monSed_.assign(3 * nr_, 0);
    hourlyStage_.assign(3 * nr_ * Hours, 0);
    annLossAcc_ = annLoss_ = 0;
    const Scenario* scen = nullptr;
    const float maxStageStart = ns_ * sliceThick_;

    for (std::size_t j = 0; j < months_.size(); ++j) {
        const Month& mo = months_[j];
        const int month = mo.month, hm = mo.hydMonth;
        if (month == 1) {
            if (mo.scenario >= 0)
                scen = &scenarios_[mo.scenario];
            annLossAcc_ = 0;
        }

        // The month's flow periods: one, or before, during and after a spike.
        int n = 1;
        float f[4] = {0, 1, 0, 0};
        bool spike = false;
        float V = mo.volume, spikeVolume = 0;
        if (mo.spikeMonth) {
            const float days = mo.days;
            const int before = std::max(0, spikeStDay_ - 1);
            int spikeDays = std::max(0, spikeDur_);
            float spikeVol = spikeVol_;
            // A spike running past the month's end is cut and its volume reduced in proportion:
            // start day 28 and 7 days in a 30-day month leave 3 days and 3/7 of the volume.
            if (before + spikeDays > days) {
                const int within = std::max(0, static_cast<int>(days) - before);
                spikeVol = spikeDays > 0 ? spikeVol_ * static_cast<float>(within) / spikeDays : 0.0f;
                spikeDays = within;
            }
            const float rest = V - spikeVol;
            // If the spike would use up the month's volume, the month is stepped as an ordinary
            // one with its full volume.
            if (spikeDays > 0 && rest > 0) {
                n = 3;
                spike = true;
                f[1] = before / days;
                f[2] = spikeDays / days;
                // Set to an exact zero when the spike ends with the month, since rounding in the
                // subtraction could leave a tiny share that would be stepped as a third period.
                f[3] = before + spikeDays == days ? 0.0f : 1 - (f[1] + f[2]);
                V = rest;
                spikeVolume = spikeVol;
            }
        }

        // Splits the inflow concentration between the sizes: 100 with a share of 0.2 gives 20 and
        // 80, before the change of unit.
        sedConc_[1 * sc + 1] = mo.conc * mo.sandShare / morph::MgLPerGFt3;
        sedConc_[2 * sc + 1] = (1 - mo.sandShare) * mo.conc / morph::MgLPerGFt3;

        const VolumeBracket byV(scen->vols, V);
        // Not the same as p == 1: a spike from day 1 makes f[1] zero, and the first period stepped
        // is then the second.
        bool firstPeriod = true;
        for (int p = 1; p <= n; ++p) {
            const float fi = f[p];
            if (!(fi > 0))
                continue;
            const bool spiking = spike && p == 2;
            // The volume outside the spike is shared by length: 4 days before and 19 after give
            // the first period 4/23 of it. If both are empty, only the spike is stepped and the
            // division isn't reached.
            const float Vi = spiking ? spikeVolume : n == 1 ? V : fi * V / (f[1] + f[3]);
            const VolumeBracket byVi(scen->vols, Vi);
            annLossAcc_ += fi * std::fabs(byVi.at(&scen->power[month * Vols], 1) -
                                          byVi.at(&noAction_[month * Vols], 1));
            // The year's figure is taken over only in month 12, so annLoss_ keeps the last
            // complete year's loss.
            if (month == 12)
                annLoss_ = annLossAcc_;

            for (int r = first_; r <= last_; ++r) {
                const int i = r - first_;
                float hiStage = 0, hiFlow = 0, loFlow = 1000000, loStage = maxStageStart;
                float* hs = &hourlyStage_[i * Hours];
                float* hs2 = &hourlyStage_[(nr_ + i) * Hours];
                if (firstPeriod) {
                    monFlow_[i] = monMaxFlow_[i] = monMaxStage_[i] = monWidth_[i] = 0;
                    monSed_[i] = monSed_[nr_ + i] = 0;
                    std::fill(hs + 1, hs + Hours, 0.0f);
                    std::fill(hs2 + 1, hs2 + Hours, 0.0f);
                    monMinFlow_[i] = monMinStage_[i] = 1000000;
                }
                const float trib = cumTrib_[i * Records + hm];
                // Interpolates on the month's volume outside the spike, not on the period's share
                // Vi, which serves the power value alone.
                const float daily =
                    byV.at(&scen->daily[(month * Vols) * nr_ + i], static_cast<std::size_t>(nr_));
                // Extending the table may give a negative flow, so it is held at zero before the
                // tributaries are added. The spike's flow is used as it stands, without them.
                const float Q = spiking ? spikeMag_ : std::max(0.0f, daily) + trib;
                const float S = lookUp(q_, s_, slopeS_, i, Q);
                const float W = lookUp(s_, w_, slopeW_, i, S);
                const float onTrib = trib * 6 / 7, offTrib = trib / 7;
                const std::size_t volStride = static_cast<std::size_t>(nr_) * Hours;
                const float* on0 = &scen->hourly[(((1 * Months + month) * Vols) * nr_ + i) * Hours];
                const float* off0 =
                    &scen->hourly[(((2 * Months + month) * Vols) * nr_ + i) * Hours];
                float st1[Hours], st2[Hours];
                for (int h = 1; h <= 24; ++h) {
                    float on, off;
                    if (spiking) {
                        on = off = spikeMag_;
                        loFlow = hiFlow = spikeMag_;
                    } else {
                        on = std::max(byV.at(on0 + h, volStride), 0.0f) + onTrib;
                        off = std::max(byV.at(off0 + h, volStride), 0.0f) + offTrib;
                        // Peak and least flow follow day type 1 alone, while the stage extremes
                        // below take in both day types.
                        if (on > hiFlow)
                            hiFlow = on;
                        if (on < loFlow)
                            loFlow = on;
                    }
                    st1[h] = lookUp(q_, s_, slopeS_, i, on);
                    st2[h] = lookUp(q_, s_, slopeS_, i, off);
                    for (const float x : {st1[h], st2[h]}) {
                        if (x > hiStage)
                            hiStage = x;
                        if (x < loStage)
                            loStage = x;
                    }
                }

                // Q already holds the cumulative tributary flow; budget gets the reach's own
                // tributary flow, for mixing with what comes from upstream.
                budget(r, month, fi, Q, hiStage, hiFlow, trib_[i * Records + hm],
                       tribSed1_[i * Records + hm], tribSed2_[i * Records + hm]);

                // Flow, width, concentrations and hourly stages are averages weighted by the
                // period's share, while the extremes are taken over all periods.
                monFlow_[i] += fi * Q;
                monWidth_[i] += fi * W;
                if (hiFlow > monMaxFlow_[i])
                    monMaxFlow_[i] = hiFlow;
                if (loFlow < monMinFlow_[i])
                    monMinFlow_[i] = loFlow;
                if (hiStage > monMaxStage_[i]) {
                    monMaxStage_[i] = hiStage;
                    widthAtMax_[i] = lookUp(s_, w_, slopeW_, i, hiStage);
                }
                if (loStage < monMinStage_[i]) {
                    monMinStage_[i] = loStage;
                    widthAtMin_[i] = lookUp(s_, w_, slopeW_, i, loStage);
                }
                monSed_[i] += sedConc_[1 * sc + r] * fi;
                monSed_[nr_ + i] += sedConc_[2 * sc + r] * fi;
                for (int h = 1; h <= 24; ++h) {
                    hs[h] += st1[h] * fi;
                    hs2[h] += st2[h] * fi;
                }
            }
            firstPeriod = false;
        }

        // What the results store keeps of the month.
        for (int i = 0; i < nr_; ++i) {
            // Zone sums, bed and budget error are those of the month's last period, not averages.
            float* o = &out_[(j * nr_ + i) * Fields];
            o[MinFlow] = monMinFlow_[i];
            o[MaxFlow] = monMaxFlow_[i];
            o[MinStage] = monMinStage_[i];
            o[MaxStage] = monMaxStage_[i];
            o[Sed1] = monSed_[i];
            o[Sed2] = monSed_[nr_ + i];
            for (int t = 1; t <= 2; ++t)
                for (int z = 1; z <= 4; ++z)
                    o[Zone + (t - 1) * 4 + z - 1] = zoneStore_[(t * nr_ + i) * 5 + z];
            o[Bed] = store_[(3 * nr_ + i) * (ns_ + 1)];
            o[BudgetErr] = budgetErr_[i];
        }
    }
}

// Needs run to have been called, and compares the model's state as it now stands.
std::vector<std::string> LeanFloor::differencesFromModel() const {
    std::vector<std::string> diffs;
    auto check = [&](const std::string& what, float floor, float model) {
        // Keeps the list to ten entries, as one early difference tends to spread to the months
        // after it.
        if (!same(floor, model) && diffs.size() < 10)
            diffs.push_back(what + ": floor " + std::to_string(floor) + ", model " +
                            std::to_string(model));
    };
    const auto& R = Main::Results;
    if (Main::CumMonth != static_cast<int>(months_.size()))
        diffs.push_back("the model ran " + std::to_string(Main::CumMonth) + " months, the floor " +
                        std::to_string(months_.size()));
    // Stops after the first month that differs, and is skipped altogether when the month counts
    // don't match.
    for (std::size_t j = 0; j < months_.size() && diffs.empty(); ++j)
        for (int i = 0; i < nr_; ++i) {
            const int r = first_ + i, t = static_cast<int>(j) + 1;
            const float* o = &out_[(j * nr_ + i) * Fields];
            const std::string at = " reach " + std::to_string(r) + " month " + std::to_string(t);
            // The results store holds flows in thousands, so the floor's are divided before the
            // comparison.
            check("least flow" + at, o[MinFlow] / 1000, R(0, 1, 1, r, t));
            check("peak flow" + at, o[MaxFlow] / 1000, R(0, 1, 2, r, t));
            check("lowest stage" + at, o[MinStage], R(0, 2, 1, r, t));
            check("highest stage" + at, o[MaxStage], R(0, 2, 2, r, t));
            check("sediment" + at, (o[Sed1] + o[Sed2]) * morph::MgLPerGFt3, R(0, 3, 1, r, t));
            const float total = o[Sed1] + o[Sed2];
            // A reach without sediment has no share to compute, so 0 stands in for 0 / 0, which
            // would be NaN.
            check("sand share" + at, total == 0 ? 0.0f : o[Sed2] * 100 / total, R(0, 4, 1, r, t));
            for (int type = 1; type <= 2; ++type)
                for (int z = 1; z <= 4; ++z)
                    check("zone fullness" + at,
                          o[Zone + (type - 1) * 4 + z - 1] /
                              (Sediment::ZoneStoreCap(type, r, z) + 1e-8f),
                          R(0, 5 + type, z, r, t));
            check("bed" + at, o[Bed] / (Sediment::BedCap20K(r) + 1e-8f), R(0, 8, 1, r, t));
            check("budget error" + at, o[BudgetErr], R(0, 9, 1, r, t));
        }
    const int slices = ns_ + 1;
    for (int i = 0; i < nr_; ++i) {
        const int r = first_ + i;
        const std::string at = " at the end, reach " + std::to_string(r);
        for (int t = 1; t <= 3; ++t)
            for (int s = 0; s <= ns_; ++s)
                check("sand store" + at, store_[(t * nr_ + i) * slices + s],
                      Sediment::SandStore(t, r, s));
        check("monthly flow" + at, monFlow_[i], Physical::MonFlow(r));
        check("width" + at, monWidth_[i], Physical::MonWidth(r));
        check("width at the highest stage" + at, widthAtMax_[i], Physical::WidthAtMaxStage(r));
        check("width at the lowest stage" + at, widthAtMin_[i], Physical::WidthAtMinStage(r));
        for (int d = 1; d <= 2; ++d)
            for (int h = 1; h <= 24; ++h)
                check("hourly stage" + at, hourlyStage_[((d - 1) * nr_ + i) * Hours + h],
                      Physical::HourlyStage(d, r, h));
    }
    check("the year's power-value loss", annLoss_, Physical::AnnLoss);
    return diffs;
}

} // namespace bench
