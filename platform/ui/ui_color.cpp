#include "platform/ui/ui_color.h"

#include "platform/basic/basic_error.h"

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

} // namespace ui
