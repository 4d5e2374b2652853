// Pixel samples of a drawn picture: whether a colour lies within two pixels of a point given
// in the picture's scale (lines land a pixel either way of their exact place).
#pragma once
#include "platform/ui/ui_picture.h"

inline bool nearColour(const ui::Picture& pic, double x, double y, ui::Color c) {
    const int px = static_cast<int>(pic.toPxX(x)), py = static_cast<int>(pic.toPxY(y));
    for (int dx = -2; dx <= 2; ++dx)
        for (int dy = -2; dy <= 2; ++dy)
            if (pic.surface().pixel(px + dx, py + dy) == c)
                return true;
    return false;
}
