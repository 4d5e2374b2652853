#include "biology/ReachPop_logic.h"

#include "biology/Production.h"
#include "platform/basic/basic.h"
#include "platform/ui/ui_color.h"
#include "platform/ui/ui_host.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace IndPopPreview {

using namespace Production;

namespace {

void drawBar(ui::Picture& pic, int year, float food, float fmax) {
    pic.BoxFilled(year - 1, 0, year, fmax, pic.BackColor);
    pic.BoxFilled(year - 1, 0, year, food, ui::QBColor(2));
}

// Scales the picture so that the corners (x1, y1) and (x2, y2) stand a few pixels inside
// its edges: a course that runs along 0 or T (a population dying out, drawn upside down under
// a negative T, or one settling at its top value) is drawn inside the picture, not on its rim.
void scaleInside(ui::Picture& pic, double x1, double y1, double x2, double y2) {
    constexpr int Inset = 3;
    const int w = pic.widthPx(), h = pic.heightPx();
    const double fx = w > 4 * Inset ? double(Inset) / (w - 2 * Inset) : 0;
    const double fy = h > 4 * Inset ? double(Inset) / (h - 2 * Inset) : 0;
    const double dx = (x2 - x1) * fx, dy = (y2 - y1) * fy;
    pic.Scale(x1 - dx, y1 - dy, x2 + dx, y2 + dy);
}

std::string popName(int j) {
    return IndPopName(j).empty() ? "population " + std::to_string(j) : IndPopName(j);
}

} // namespace

void DrawResponse(ui::Picture& pic, float v) {
    pic.Cls();
    pic.Scale(0, 1, 3, 0);
    int k = 0;
    // Counted in single precision, as the curve always was: 31 points, the last just below 3.
    for (float q = 0; q <= 3; q += 0.1f, ++k) {
        const double qv = std::pow(double(q), double(v));
        const double r = std::isinf(qv) ? 1.0 : qv / (qv + 1);
        if (k == 0)
            pic.PSet(q, r);
        else
            pic.LineTo(q, r);
    }
    pic.Refresh();
}

void ResetFood(ui::Picture& pic, FoodPattern& food, float fmax) {
    pic.Cls();
    pic.Scale(0, fmax, TestYears, 0);
    food.fill(std::max(0.0f, fmax / 2));
    food[0] = 0;
    for (int n = 1; n <= TestYears; ++n)
        drawBar(pic, n, food[n], fmax);
    pic.Refresh();
}

int SketchYear(double x) {
    if (!(x >= 1))
        return 1;
    if (x >= TestYears)
        return TestYears;
    return static_cast<int>(std::nearbyint(x));
}

int SketchFood(ui::Picture& pic, FoodPattern& food, float fmax, double x, double y) {
    const int n = SketchYear(x);
    // A sketch below the picture's floor is no food, not a negative one.
    food[n] = std::isfinite(y) ? static_cast<float>(std::max(0.0, y)) : 0.0f;
    drawBar(pic, n, food[n], fmax);
    pic.Refresh();
    return n;
}

std::string Refusal(int j) {
    const float S = PopS(j);
    // At 1 the recruitment rate divides by 1 / PopS - 1 = 0.
    if (S >= 1)
        return "survival rate must be below 1 (at 1 the recruitment divides by zero), fix it";
    const float a = PopR(j) / (1 / S - 1) - 1;
    if (!(S > 0) || !(a > 0))
        return "survival rate too low for viable population ever, fix it";
    if (PopV(j) == 0)
        return "can't assume zero effect of food; reset variance par";
    return {};
}

TestOutcome RunTest(ui::Picture& pic, int j, const FoodPattern& food, float fmax) {
    TestOutcome out;
    if (const std::string why = Refusal(j); !why.empty()) {
        ui::MsgBox(why);
        return out;
    }
    const float a = PopR(j) / (1 / PopS(j) - 1) - 1;
    const float power = static_cast<float>(std::pow(double(a), 1.0 / double(PopV(j))));
    const float T = fmax * power * PopA1(j) - PopA2(j);
    out.ran = true;
    out.top = T;
    const auto stop = [&](int year, const std::string& why) {
        ui::MsgBox("The 50-year test of " + popName(j) + " stops at year " + std::to_string(year) +
                   ": " + why + ".");
    };
    const float start = T / TestYears;
    if (!std::isfinite(start)) {
        stop(1, "its first size, T / 50 with T = " + basic::GenS(T) + ", is not a finite number");
        return out;
    }
    // Reach 1 is the dam's boundary, outside the simulated reaches: its element is the test's.
    IndPop(1, j) = start;
    // Each year's size as the test reaches it; a year whose update cannot be computed is the
    // last drawn.
    std::vector<float> sizes;
    std::string stopped;
    for (int n = 1; n <= TestYears; ++n) {
        sizes.push_back(IndPop(1, j));
        float next = 0;
        const std::string why =
            IndicatorPopUpdate(static_cast<Integer>(j), IndPop(1, j), food[n], next);
        if (!why.empty() || !std::isfinite(next)) {
            stopped = why.empty() ? "its update gives a size (" + basic::GenS(next) +
                                        ") that is not a finite number"
                                  : why;
            break;
        }
        UpdateIndicatorPop(static_cast<Integer>(j), 1, food[n]);
    }
    // The picture holds 0 to T, T at the top (so upside down when T is negative); a course
    // that leaves that range, as immigrants lift a population whose T is negative above 0,
    // widens it on that side, so that every year drawn is in view.
    float top = T, bottom = 0;
    for (const float v : sizes) {
        top = T >= 0 ? std::max(top, v) : std::min(top, v);
        bottom = T >= 0 ? std::min(bottom, v) : std::max(bottom, v);
    }
    pic.Cls();
    scaleInside(pic, 1, top, TestYears, bottom);
    for (std::size_t n = 1; n <= sizes.size(); ++n) {
        if (n == 1)
            pic.PSet(1, sizes[0]);
        else
            pic.LineTo(double(n), sizes[n - 1]);
    }
    out.years = static_cast<int>(sizes.size());
    if (!stopped.empty())
        stop(out.years, stopped);
    pic.Refresh();
    return out;
}

} // namespace IndPopPreview
