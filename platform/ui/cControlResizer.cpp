/*
 * Tries each column count for the added controls, keeps the one with the largest cells and moves
 * the controls into that grid; controls and parent are held as plain pointers, so they must still
 * exist when Resize runs.
 */
#include "platform/ui/cControlResizer.h"

void cControlResizer::add(ui::Control& control) { controls_.push_back(&control); }

void cControlResizer::SetParent(ui::Container& form) { parent_ = &form; }

void cControlResizer::RemoveAll() { controls_.clear(); }

void cControlResizer::Resize() {
    // Without a parent, or with no usable aspect ratio, there is no cell to fill.
    if (!parent_ || !(aspect > 0))
        return;
    const int n = count();
    const float sw = float(parent_->ScaleWidth()), sh = float(parent_->ScaleHeight());
    float bestH = 0;
    int cols = 0, rows = 0;
    for (int c = 1; c <= n; ++c) {
        // Rounded up: 5 controls in 2 columns need (5 + 1) / 2 = 3 rows.
        const int r = (n + c - 1) / c;
        float h = (sh - float(r + 1) * buffer) / float(r);
        float w = aspect * h;
        const float fitW = (sw - float(c + 1) * buffer) / float(c);
        if (w > fitW) {
            w = fitW;
            h = w / aspect;
        }
        // A tie keeps fewer columns; if the gaps leave no positive height, cols stays 0 and
        // nothing moves.
        if (h > bestH) {
            bestH = h;
            cols = c;
            rows = r;
        }
    }
    float bestW = aspect * bestH;
    if (fill && cols > 0) {
        bestW = (sw - float(cols + 1) * buffer) / float(cols);
        bestH = (sh - float(rows + 1) * buffer) / float(rows);
    }
    // Stopping at n leaves the grid's last cells empty when controls run out.
    int k = 1;
    for (int i = 1; i <= cols; ++i)
        for (int j = 1; j <= rows && k <= n; ++j, ++k)
            controls_[size_t(k - 1)]->Move(float(i - 1) * bestW + float(i) * buffer,
                                           float(j - 1) * bestH + float(j) * buffer, bestW,
                                           bestH);
}
