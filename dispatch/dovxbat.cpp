/*
 * Works out an hourly release for a month that spends a given volume of water where the load is
 * highest. MaxRelease comes first, as its capacity and head feed the later steps. CheckBaseload
 * then either fills the dispatch with one flat flow or leaves the work to CheckVolumeLogic and
 * PeakShave, which searches for the shaving level whose release matches the volume. The functions
 * share no state but their arguments. Hourly arrays count from 1 and need H + 1 elements.
 */
#include "dispatch/dovxbat.h"

#include <cmath>

namespace dovxbat {

namespace {
constexpr double CubicFeetPerAF = 43560.0;
constexpr double AFPerCubicFoot = 1.0 / 43560.0;
constexpr double SecondsPerHour = 3600.0;
constexpr double WaterWeight = 62.4; // pounds per cubic foot
constexpr double Efficiency = 0.88872889;
constexpr double FootPoundsPerKW = 737.5;
constexpr double FootPoundsPerMW = 737500.0;
constexpr double TailwaterBase = 3132.41;
// The tailwater iteration settles in a handful of passes over the lake's whole range; a lake
// elevation far outside it makes the rating curve run away, which must not hang the plant.
constexpr int MaxTailwaterPasses = 1000;
} // namespace

// One cfs for an hour is 3600 / 43560, about 0.0826 af; 1000 cfs for a day is about 1983 af.
double CfsHoursToAF(double q, double hours) {
    return q * SecondsPerHour * hours * AFPerCubicFoot;
}

// The inverse of CfsHoursToAF: 800,000 af over 744 hours is about 13,011 cfs. hours must not be 0.
double AFToCfs(double v, double hours) {
    return v * CubicFeetPerAF / SecondsPerHour / hours;
}

// Flow above P adds no power. 10,000 cfs at a head of 500, with P no smaller, gives about 376 MW.
double GenerationMW(double q, double P, double h) {
    return WaterWeight * MinOfTwo(q, P) * h * Efficiency / FootPoundsPerMW;
}

double SurplusMW(double load, double q, double P, double h) {
    double s = GenerationMW(q, P, h) - load;
    return s > 0 ? s : 0.0;
}

// The inverse of GenerationMW, but without the limit P, so the flow may be more than the plant can
// pass. h must not be 0.
double FlowForMW(double mw, double h) {
    return mw * FootPoundsPerKW * 1000.0 / (h * WaterWeight * Efficiency);
}

// Negative when the plant generates at a price below HydroVarCost, given a positive factor.
double HourValue(double price, double q, double P, double h, double factor) {
    return GenerationMW(q, P, h) * (price - HydroVarCost) * factor;
}

// Hour 24 stays 24 and hour 25 is hour 1 again; a plain remainder would make midnight hour 0.
int HourOfDay(int i) {
    int k = i % 24;
    return k == 0 ? 24 : k;
}

double MinValue(int n, const Hourly& values) {
    // This start value is also the result when n is below 1.
    double m = 9999999.0;
    for (int i = 1; i <= n; ++i)
        if (values[i] < m)
            m = values[i];
    return m;
}

double MaxValue(int n, const Hourly& values) {
    double m = -999999.0;
    for (int i = 1; i <= n; ++i)
        if (values[i] > m)
            m = values[i];
    return m;
}

double MinOfTwo(double a, double b) {
    return a < b ? a : b;
}

int MinInt(int a, int b) {
    return a < b ? a : b;
}

// Head, release and tailwater depend on each other, so they are iterated. At E = 3700 the first
// head is 567.59 and c, in thousands of cfs, about 34.06; that lifts the tailwater by about 10.5,
// and the next pass moves it by only about 0.1.
Plant MaxRelease(double E) {
    Plant plant;
    plant.tooHigh = E > 3708.0;
    double T = TailwaterBase;
    double h = 0, c = 0;
    plant.settled = false;
    for (int pass = 0; pass < MaxTailwaterPasses; ++pass) {
        h = E - T;
        c = (10.945 * h - 21.724 - 0.006 * h * h) * 8.0 * 0.001;
        double next = 0.557 * c + TailwaterBase - 0.01448 * c * c + 0.00021 * c * c * c;
        double change = next - T;
        T = next;
        // Once a value has overflowed or become NaN, the change test cannot succeed; leaving here
        // keeps settled false.
        if (!std::isfinite(next))
            break;
        if (std::fabs(change) < 0.1) {
            plant.settled = true;
            break;
        }
    }
    // Both limits are applied after the iteration, so the tailwater was found with the unlimited
    // release.
    plant.capacity = c * 1000.0;
    if (plant.capacity >= PlantCapacityLimit)
        plant.capacity = PlantCapacityLimit;
    if (h >= HeadLimit)
        h = HeadLimit;
    plant.head = h;
    // Written as a negation so that a NaN head also counts as too low.
    plant.tooLow = !(h > 0);
    return plant;
}

std::optional<std::string> CheckHours(long long H) {
    // A month is whole days: the load and price files and the output tables hold two lines a
    // day and nothing for a part of a day.
    if (H < 1 || H > MaxHours || H % 24 != 0)
        return std::string("hours out of range ...");
    return std::nullopt;
}

std::optional<std::string> CheckMinFlow(const Parameters& p, int H) {
    double needed = 0;
    int hours = (H / 24) * 24;
    for (int i = 1; i <= hours; ++i)
        needed += CfsHoursToAF(p.minFlowAt(HourOfDay(i)), 1);
    // Equality is refused too, as no water would be left to shape. A minimum of 3000 cfs in every
    // hour of 744 needs about 184,463 af.
    if (needed >= p.volume)
        return std::string(MsgMinFlow);
    return std::nullopt;
}

std::optional<std::string> CheckLakeLevel(const Parameters& p, int H) {
    double qm = AFToCfs(p.volume, (H / 24) * 24);
    // A mean flow of exactly 48,200 meets both tests: below 3500 the first message is given, from
    // 3500 up to 3648 the second.
    if (qm >= 33200.0 && qm <= 48200.0 && p.lakeElevation < 3500.0)
        return std::string(MsgLakeLevel1);
    if (qm >= 48200.0 && p.lakeElevation < 3648.0)
        return std::string(MsgLakeLevel2);
    return std::nullopt;
}

namespace {
// Also clears the results of an earlier run; element 0 stays unused.
void sizeDispatch(int H, Dispatch& out) {
    for (Hourly* a : {&out.release, &out.generation, &out.dump, &out.value})
        a->assign(H + 1, 0.0);
}

// Generation, surplus and value of every hour from its release.
void valueHours(const Plant& plant, int H, const Hourly& load, const Hourly& price, Dispatch& out) {
    for (int i = 1; i <= H; ++i) {
        double q = out.release[i];
        out.generation[i] = GenerationMW(q, plant.capacity, plant.head);
        out.dump[i] = SurplusMW(load[i], q, plant.capacity, plant.head);
        out.value[i] = HourValue(price[i], q, plant.capacity, plant.head, PriceFactor);
    }
}
} // namespace

// The flat release is taken when the mean flow comes within BaseloadMargin of Qeff or no daily
// change is allowed. True means out is complete and PeakShave is not needed; false leaves out
// untouched.
bool CheckBaseload(const Parameters& p, const Plant& plant, int H, const Hourly& price,
                   const Hourly& load, Dispatch& out) {
    double qm = AFToCfs(p.volume, (H / 24) * 24);
    if (!(qm + BaseloadMargin >= Qeff(p, plant) || p.maxDailyChange == 0))
        return false;
    sizeDispatch(H, out);
    for (int i = 1; i <= H; ++i)
        out.release[i] = qm;
    valueHours(plant, H, load, price, out);
    out.baseload = true;
    out.iterations = 0;
    return true;
}

std::optional<std::string> CheckVolumeLogic(const Parameters& p, const Plant& plant, int H,
                                            const Hourly& load, Dispatch& out) {
    double needed = 0;
    bool exceeds = false;
    for (int i = 1; i <= H; ++i) {
        double f = FlowForMW(load[i], plant.head);
        needed += CfsHoursToAF(f, 1);
        if (p.minFlowAt(HourOfDay(i)) > f)
            exceeds = true;
    }
    // Less water than the volume would already carry the whole load, so load alone cannot use it
    // up. In that case out is left as it was.
    if (needed < p.volume)
        return std::string(MsgVolumeLogic);
    out.minFlowExceedsLoad = exceeds;
    return std::nullopt;
}

double ReleasedVolume(int H, const Hourly& release) {
    double v = 0;
    for (int i = 1; i <= H; ++i)
        if (release[i] > 0)
            v += CfsHoursToAF(release[i], 1);
    return v;
}

namespace {
// One constraint pass; true when it raised any flow. Limits only ever raise the lower side,
// so water is added, never taken away from an hour.
bool constraintPass(const Parameters& p, int H, Hourly& q) {
    // The first loops compare each pair of hours within a 24-hour window. With C = 4000, flows of
    // 3000 and 9000 become 5000 and 9000. A later raise can upset a pair already handled, which is
    // why the caller repeats the pass.
    bool changed = false;
    const double C = p.maxDailyChange, U = p.upRamp, R = p.downRamp;
    for (int j = 1; j <= H - 1; ++j) {
        int last = MinInt(j + 23, H);
        for (int k = j + 1; k <= last; ++k) {
            if (q[k] - q[j] > C) {
                q[j] = q[k] - C;
                changed = true;
            }
            if (q[j] - q[k] > C) {
                q[k] = q[j] - C;
                changed = true;
            }
        }
    }
    // Runs backwards so that one sweep carries a raise through all earlier hours: with U = 2500,
    // flows 0, 0, 6000 become 1000, 3500, 6000. The down ramp runs forwards for the same reason.
    for (int k = H; k >= 2; --k) {
        if (q[k] - q[k - 1] > U) {
            q[k - 1] = q[k] - U;
            changed = true;
        }
    }
    for (int k = 1; k <= H - 1; ++k) {
        if (q[k] - q[k + 1] > R) {
            q[k + 1] = q[k] - R;
            changed = true;
        }
    }
    return changed;
}
} // namespace

bool LimitsHold(const Parameters& p, int H, const Hourly& q) {
    // Raising a flow to its neighbour less the limit can leave the last bit of rounding.
    constexpr double slack = 1e-6;
    for (int j = 1; j <= H - 1; ++j) {
        if (q[j + 1] - q[j] > p.upRamp + slack || q[j] - q[j + 1] > p.downRamp + slack)
            return false;
        int last = MinInt(j + 23, H);
        for (int k = j + 1; k <= last; ++k)
            if (std::fabs(q[k] - q[j]) > p.maxDailyChange + slack)
                return false;
    }
    return true;
}

// Hydro takes the part of the load's flow above the level: at level 8000 an hour needing 12,000
// gets 4000, and one needing 7000 gets 0 before the minimum flow is applied.
ShaveTrial ShaveAtLevel(double lo, double hi, const Parameters& p, double qeff, int H,
                        const Hourly& flowForLoad, Hourly& q) {
    ShaveTrial t;
    t.level = (lo + hi) / 2;
    for (int i = 1; i <= H; ++i) {
        double f = flowForLoad[i];
        double qi = 0;
        if (f > t.level) {
            qi = f - t.level;
            if (qi > qeff)
                qi = qeff;
        }
        // Applied after the cut to qeff, so a minimum flow above qeff wins.
        double m = p.minFlowAt(HourOfDay(i));
        if (m > qi)
            qi = m;
        q[i] = qi;
    }
    bool changed = true;
    for (int pass = 0; pass < MaxConstraintPasses && changed; ++pass)
        changed = constraintPass(p, H, q);
    // If the passes ran out while flows were still rising, LimitsHold decides whether a limit is
    // really broken or only rounding remains.
    t.limitsViolated = changed && !LimitsHold(p, H, q);
    t.volumeError = ReleasedVolume(H, q) - p.volume;
    return t;
}

// Halves the interval between lo and hi until the released volume fits. Each trial overwrites
// out.release, so the last one stays there even on failure.
std::optional<std::string> PeakShave(const Parameters& p, const Plant& plant, int H,
                                     const Hourly& load, const Hourly& price, Dispatch& out) {
    const double qeff = Qeff(p, plant);
    sizeDispatch(H, out);
    Hourly f(H + 1, 0.0);
    for (int i = 1; i <= H; ++i)
        f[i] = FlowForMW(load[i], plant.head);
    double minF = MinValue(H, f);
    // At minF - qeff every hour has at least qeff above the level, the most that shaving gives; at
    // the highest load flow, hi, shaving gives nothing. The wanted level lies between them.
    double lo = minF > qeff ? minF - qeff : 0.0;
    double hi = MaxValue(H, f);

    bool accepted = false;
    ShaveTrial t;
    int iter = 0;
    while (iter < MaxShaveIterations) {
        ++iter;
        t = ShaveAtLevel(lo, hi, p, qeff, H, f, out.release);
        if (std::fabs(t.volumeError) <= VolumeTolerance * p.volume) {
            accepted = true;
            break;
        }
        // Too much water released means the level must go up, too little means it must come down.
        if (t.volumeError > 0)
            lo = t.level;
        else
            hi = t.level;
    }
    // Set before the failure return, so the caller can report them then too; generation, dump and
    // value are still 0 in that case.
    out.iterations = iter;
    out.limitsViolated = t.limitsViolated;
    if (!accepted)
        return std::string(MsgShaveFailure);
    valueHours(plant, H, load, price, out);
    return std::nullopt;
}

} // namespace dovxbat
