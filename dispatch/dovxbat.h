// dovxbat: the peak-shaving dispatch of the dam's power plant for one month and one release
// volume: unit conversions, plant capacity, the volume checks, the steady-flow case and the
// search for the shaving level. Everything is double precision; hours are numbered 1..H.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <vector>

namespace dovxbat {

// The month's work arrays hold at most a 31-day month of hours.
inline constexpr int MaxHours = 744;
inline constexpr int MaxDays = 31;
// The plant never passes more than this, whatever the head.
inline constexpr double PlantCapacityLimit = 33200.0;
inline constexpr double HeadLimit = 567.59;
inline constexpr double HydroVarCost = 1.8;
inline constexpr double PriceFactor = 1.0;
// Within this many cfs of the largest release there is no room left to shave.
inline constexpr double BaseloadMargin = 25.0;
// The shaving level is accepted when the released volume is this close, as a share of V.
inline constexpr double VolumeTolerance = 0.00001;
inline constexpr int MaxShaveIterations = 100;
inline constexpr int MaxConstraintPasses = 10;

// Message texts of the checks, as the operators know them.
inline constexpr const char* MsgElevationTooHigh = "ERROR in MAXRELEASE...lake elevation too high";
inline constexpr const char* MsgElevationTooLow = "ERROR in MAXRELEASE...lake elevation too low";
inline constexpr const char* MsgMinFlow = "Minimum flow canot be maintained with monthly Volume";
inline constexpr const char* MsgLakeLevel1 =
    "MONTHLY RELEASE INCOMPATIBLE WITH LAKE LEVEL (error 1)";
inline constexpr const char* MsgLakeLevel2 =
    "MONTHLY RELEASE INCOMPATIBLE WITH LAKE LEVEL (error 2)";
inline constexpr const char* MsgVolumeLogic = "LOGIC ERROR ABORT- WATER VOLUME EXCEEDS LOAD";
inline constexpr const char* MsgShaveFailure = "PROGRAM ABORT- PS ALGORITHM FAILURE";

// Hourly values, index 1..H (index 0 unused, so hour numbers read as written).
using Hourly = std::vector<double>;

// What the parameter file gives for the month.
struct Parameters {
    double volume = 0;                // V, acre-feet to release this month
    double upRamp = 0;                // U, cfs per hour
    double downRamp = 0;              // R, cfs per hour
    double maxFlow = 0;               // Qmax, cfs
    double maxDailyChange = 0;        // C, cfs within any 24 hours
    double lakeElevation = 0;         // E, ft above mean sea level
    std::array<double, 24> minFlow{}; // m(1..24) at index 0..23, cfs by hour of the day
    double minFlowAt(int hourOfDay) const { return minFlow[hourOfDay - 1]; }
};

// The plant at the month's lake elevation.
struct Plant {
    double capacity = 0;  // P, cfs
    double head = 0;      // h, ft
    bool tooHigh = false; // the lake stands above the plant's rating range (warning only)
    bool tooLow = false;  // no head left above the tailwater
    bool settled = true;  // the tailwater iteration came to rest
};

// The month's dispatch.
struct Dispatch {
    Hourly release, generation, dump, value; // Q, G, S, X
    int iterations = 0;
    bool baseload = false;
    bool minFlowExceedsLoad = false;
    // The last trial ended its constraint passes at the limit with a ramp or daily-change
    // limit still broken somewhere.
    bool limitsViolated = false;
};

// Unit conversions and small functions.
double CfsHoursToAF(double q, double hours);
double AFToCfs(double v, double hours);
double GenerationMW(double q, double P, double h);
double SurplusMW(double load, double q, double P, double h);
double FlowForMW(double mw, double h);
double HourValue(double price, double q, double P, double h, double factor);
int HourOfDay(int i);
// The smallest / largest of values[1..n], started from 9999999 / -999999.
double MinValue(int n, const Hourly& values);
double MaxValue(int n, const Hourly& values);
double MinOfTwo(double a, double b);
int MinInt(int a, int b);

// Plant capacity and head from the lake elevation.
Plant MaxRelease(double E);
// The largest release the plant and the flow constraint allow together.
inline double Qeff(const Parameters& p, const Plant& plant) {
    return MinOfTwo(p.maxFlow, plant.capacity);
}

// The checks give the text of the error that stops the run, or nothing when they pass.
// The month's hours: 1..744 and whole days.
std::optional<std::string> CheckHours(long long H);
std::optional<std::string> CheckMinFlow(const Parameters& p, int H);
std::optional<std::string> CheckLakeLevel(const Parameters& p, int H);
// The steady-flow case: when it applies, fills the dispatch with one steady release.
bool CheckBaseload(const Parameters& p, const Plant& plant, int H, const Hourly& price,
                   const Hourly& load, Dispatch& out);
// Sets out.minFlowExceedsLoad; an error when the load cannot take the whole volume.
std::optional<std::string> CheckVolumeLogic(const Parameters& p, const Plant& plant, int H,
                                            const Hourly& load, Dispatch& out);

// One trial: the releases for the level in the middle of [lo, hi] within every limit. Returns
// the volume error (released - V) and leaves the trial level in level.
struct ShaveTrial {
    double level = 0;
    double volumeError = 0;
    bool limitsViolated = false;
};
ShaveTrial ShaveAtLevel(double lo, double hi, const Parameters& p, double qeff, int H,
                        const Hourly& flowForLoad, Hourly& release);
// True once every ramp and daily-change limit holds over hours 1..H.
bool LimitsHold(const Parameters& p, int H, const Hourly& release);
// The search for the shaving level; an error when no level is found.
std::optional<std::string> PeakShave(const Parameters& p, const Plant& plant, int H,
                                     const Hourly& load, const Hourly& price, Dispatch& out);

// The released volume of hours 1..H, a negative hour counting 0.
double ReleasedVolume(int H, const Hourly& release);

} // namespace dovxbat
