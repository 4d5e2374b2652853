// Rec: what the angling parameter window works out from the values being typed: the dynamic
// effort response curve, the year's angling value the typed effort gives, whether a set of
// effort shares sums to one, and the largest effort and angler-day value the inputs may give.
#pragma once
#include "platform/inputs/input_report.h"
#include "platform/ui/ui_picture.h"

#include <array>
#include <optional>

namespace Rec {

// Share sums within this of 1 pass: ten shares of 0.1 add up to 1.0000001 in single precision.
constexpr float ShareSumTolerance = 1e-5f;
bool SharesSumToOne(float sum);

// The year's angling value adds the dollars of each month's angler-days of the first reach
// in 32 bits. With a year's effort shared out over the months, the dynamic effort multiplying
// it at most by its maximum and every angler-day worth at most the largest value, the sum
// stays within them whatever the parameter file and the economic values give.
constexpr double MaxYearEffort = 500000;     // angler-days of a year over all reaches
constexpr double MaxDynamicEffort = 4;       // the dynamic effort's largest multiplier
constexpr double MaxAnglerDayDollars = 1000; // local dollars of one angler-day
static_assert(MaxYearEffort * MaxDynamicEffort * MaxAnglerDayDollars * (1 + ShareSumTolerance) <
              2147483647.0);

// What the angling and rafting steps can run on, as the recreation file's reader and the
// windows that edit its values take them. Effort, catchability and vulnerability are never
// negative (a negative effort makes the month's uncaught share grow without end, and with it
// the catch); effort shares, vulnerabilities and preferences lie within 0..1; launches a day
// stay far below what a month's camps and dollars can count.
inline constexpr inputs::Domain EffortHalfPoint = inputs::within(0, 100),
                                EffortSlope = inputs::within(0, 100),
                                EffortMax = inputs::within(0, MaxDynamicEffort),
                                EffortShare = inputs::within(0, 1),
                                YearEffort = inputs::within(0, MaxYearEffort),
                                RelativeQ = inputs::within(0, 100),
                                Catchability = inputs::within(0, 1),
                                Vulnerability = inputs::within(0, 1),
                                Launches = inputs::within(0, 100),
                                Preference = inputs::within(0, 1);

// The effort multiplier max x^slope / (d50^slope + x^slope) at x (vulnerable biomass over the
// reference), or nothing where the response has no value: d50 not above 0, or
// d50^slope + x^slope not positive and finite (a slope of 0 or below at x = 0).
std::optional<double> EffortResponse(double x, double d50, double slope, double max);

// Draws the response from x = 0 to 10 (steps of 0.1) in red, with y from max at the top to
// -0.01 at the bottom, after clearing the picture; points without a value are left out and
// the line goes on from the last drawn point (starting at 0, 0).
void DrawEffortCurve(ui::Picture& pic, double slope, double d50, double max);

// Local dollars of angling in the first simulated reach for a year of totalDays angler-days:
// the sum over the months of DolDayAng(m) x monthShare(m) x firstReachShare x totalDays,
// accumulated in single precision. Beyond single precision the sum is not finite.
float AnglingValue(double firstReachShare, const std::array<double, 12>& monthShare,
                   double totalDays);

} // namespace Rec
