/*
 * Evaluates the saturating effort response and draws it, totals a year's angling dollars, and
 * tests whether shares sum to one. The drawing takes each point from the same evaluator, so the
 * curve skips exactly the points where that gives no value. Of the four functions only the dollar
 * total reads shared state, the DolDayAng table; the others depend on their arguments alone.
 */
#include "recreation/Rec_effort.h"

#include "recreation/Rec.h"

#include <cmath>
#include <limits>

namespace Rec {

bool SharesSumToOne(float sum) {
    return std::fabs(static_cast<double>(sum) - 1.0) <= static_cast<double>(ShareSumTolerance);
}

std::optional<double> EffortResponse(double x, double d50, double slope, double max) {
    // Written as a negation so that a NaN d50 is refused as well.
    if (!(d50 > 0))
        return std::nullopt;
    const double xs = std::pow(x, slope);
    const double below = std::pow(d50, slope) + xs;
    if (!(below > 0) || !std::isfinite(below))
        return std::nullopt;
    const double y = max * xs / below;
    if (!std::isfinite(y))
        return std::nullopt;
    return y;
}

void DrawEffortCurve(ui::Picture& pic, double slope, double d50, double max) {
    pic.Cls();
    pic.Scale(0, max, 10, -0.01);
    double lastX = 0, lastY = 0;
    // The steps are added in single precision, as the curve always has been drawn.
    for (float x = 0; x <= 10.0f; x += 0.1f) {
        const std::optional<double> y = EffortResponse(x, d50, slope, max);
        if (!y)
            continue;
        pic.Line(lastX, lastY, x, *y, ui::RGB(255, 0, 0));
        lastX = x;
        lastY = *y;
    }
}

float AnglingValue(double firstReachShare, const std::array<double, 12>& monthShare,
                   double totalDays) {
    float value = 0;
    for (int m = 1; m <= 12; ++m) {
        const double term = static_cast<double>(DolDayAng(m)) *
                            monthShare[static_cast<std::size_t>(m - 1)] * firstReachShare *
                            totalDays;
        const double sum = static_cast<double>(value) + term;
        // Tested while still in double: narrowing a value beyond float's range is undefined. A NaN
        // sum also ends here as infinity.
        if (!std::isfinite(sum) || std::fabs(sum) > std::numeric_limits<float>::max())
            return std::numeric_limits<float>::infinity();
        value = static_cast<float>(sum);
    }
    return value;
}

} // namespace Rec
