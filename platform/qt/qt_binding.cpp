/*
 * Converts lengths and rectangles between twips and whole pixels, for placing widgets.
 */
#include "platform/qt/qt_binding.h"

#include "platform/ui/ui_host.h"

#include <cmath>

namespace kqt {

int toPx(double twips) { return int(std::lround(ui::TwipsToPixels(twips))); }

double toTwips(int px) { return ui::PixelsToTwips(px); }

ui::Rect toTwips(const QRect& r) {
    return {toTwips(r.x()), toTwips(r.y()), toTwips(r.width()), toTwips(r.height())};
}

QRect toPx(const ui::Rect& r) {
    // Position and size are rounded separately; a negative size becomes 0, a negative position
    // stays.
    return QRect(toPx(r.left), toPx(r.top), std::max(0, toPx(r.width)),
                 std::max(0, toPx(r.height)));
}

} // namespace kqt
