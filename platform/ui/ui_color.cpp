/*
 * Looks up palette colours and decides whether a colour can be seen on its background. EdgeFor
 * measures the pair with ContrastRatio, which rests on luminance(), and takes black or white from
 * farEnd() when the ratio is too low.
 */
#include "platform/ui/ui_color.h"

#include "platform/basic/basic_error.h"

#include <algorithm>
#include <cmath>

namespace ui {

Color QBColor(int n) {
    static constexpr Color palette[16] = {
        RGB(0, 0, 0),       RGB(0, 0, 128),     RGB(0, 128, 0),     RGB(0, 128, 128),
        RGB(128, 0, 0),     RGB(128, 0, 128),   RGB(128, 128, 0),   RGB(192, 192, 192),
        RGB(128, 128, 128), RGB(0, 0, 255),     RGB(0, 255, 0),     RGB(0, 255, 255),
        RGB(255, 0, 0),     RGB(255, 0, 255),   RGB(255, 255, 0),   RGB(255, 255, 255),
    };
    if (n < 0 || n > 15)
        basic::raise(basic::ErrInvalidCall);
    return palette[n];
}

namespace {

double luminance(Color c) {
    // sRGB channels are gamma coded, so they are made linear before weighting. The weights add up
    // to 1, which puts black at 0 and white at 1.
    auto linear = [](int v) {
        const double s = v / 255.0;
        return s <= 0.04045 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * linear(RedOf(c)) + 0.7152 * linear(GreenOf(c)) + 0.0722 * linear(BlueOf(c));
}

constexpr double kSeen = 3.0;

} // namespace

double ContrastRatio(Color a, Color b) {
    const double la = luminance(a), lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

namespace {
// Black or white, whichever stands further from the background.
Color farEnd(Color back) {
    return ContrastRatio(RGB(0, 0, 0), back) >= ContrastRatio(RGB(255, 255, 255), back)
               ? RGB(0, 0, 0)
               : RGB(255, 255, 255);
}
} // namespace

Color EdgeFor(Color c, Color back) {
    // Yellow on white has a ratio of about 1.07, so it gets a black edge. RGB() yields no negative
    // number, which keeps -1 free to mean no edge.
    return ContrastRatio(c, back) >= kSeen ? -1 : farEnd(back);
}

} // namespace ui
