// Colours as the original stored them: one integer red + 256 x green + 65536 x blue, and the
// basic 16-colour palette by number.
#pragma once
#include <cstdint>

namespace ui {

using Color = std::int32_t;

constexpr Color RGB(int r, int g, int b) {
    return (r & 255) + 256 * (g & 255) + 65536 * (b & 255);
}
constexpr int RedOf(Color c) { return c & 255; }
constexpr int GreenOf(Color c) { return (c >> 8) & 255; }
constexpr int BlueOf(Color c) { return (c >> 16) & 255; }

// Colour number n (0..15) of the basic palette: 0 black, 1 dark blue, 2 dark green, 3 dark
// cyan, 4 dark red, 5 dark magenta, 6 dark yellow, 7 light grey, 8 dark grey, 9 blue,
// 10 green, 11 cyan, 12 red, 13 magenta, 14 yellow, 15 white. Any other number raises error 5.
Color QBColor(int n);

// How far two colours stand apart in brightness: the ratio of their relative luminances (each
// plus 0.05), from 1 for the same brightness to 21 for black on white.
double ContrastRatio(Color a, Color b);
// The edge that lets `c` itself be seen on `back` when it does not stand out there (a
// brightness ratio below 3, too little for a line or a key): black on a light background,
// white on a dark one; -1 when `c` stands out on its own. Drawn as a rim round a line, key or
// name, it keeps the colour unchanged, so colours of one hue stay told apart.
Color EdgeFor(Color c, Color back);

} // namespace ui
