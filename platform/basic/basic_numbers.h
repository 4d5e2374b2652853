// The number rules of the original platform: integer types and their conversions, the
// leading-number reading of a text, and every number-to-text form the program shows or writes.
// None of it depends on the locale.
#pragma once
#include <cmath>
#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>

namespace basic {

using Integer = std::int16_t; // 16-bit integer
using Long = std::int32_t;    // 32-bit integer
using Single = float;
using Boolean = std::int16_t; // True = -1, False = 0
constexpr Boolean True = -1;
constexpr Boolean False = 0;
inline Boolean CBool(bool b) {
    return b ? True : False;
}

// Conversion to 16/32-bit integers: nearest whole number, halves to even (0.5 -> 0,
// 1.5 -> 2, 2.5 -> 2); error 6 "Overflow" outside the type's range or for NaN.
Integer CIntChecked(double v);
Long CLng(double v);
// Inline for the values well inside the range that the month steps round by the thousand:
// adding and taking away 2^52 rounds to the nearest whole number, halves to even, in the
// default rounding mode, exactly as the checked conversion does.
inline Integer CInt(double v) {
    if (v >= 0 && v < 32767)
        return static_cast<Integer>((v + 0x1p52) - 0x1p52);
    if (v < 0 && v > -32768)
        return static_cast<Integer>((v - 0x1p52) + 0x1p52);
    return CIntChecked(v);
}
// A whole-number result checked into 16 bits (for 16-bit sums and products); error 6.
Integer I16(long long v);
Long I32(long long v);
// Int: largest whole number not above v (floor). Fix: whole part (truncation toward zero).
inline double Int(double v) { return std::floor(v); }
double Fix(double v);
// Integer division `\` on 16-bit integers: operands rounded as CInt, result truncated;
// error 11 when the divisor is 0, error 6 for -32768 \ -1.
Integer IntDiv(Integer a, Integer b);
// `Mod` on 16-bit integers; error 11 when the divisor is 0.
Integer Mod(Integer a, Integer b);
// Floating division that raises error 11 where the original did (divisor exactly 0), error 6
// for 0 / 0 and when the quotient leaves the type's range. Inline: the month steps divide in
// their inner loops.
namespace detail {
[[noreturn]] void raiseDivision(bool overflow);
template <class F> inline F dividedChecked(F a, F b) {
    if (b == 0)
        raiseDivision(a == 0);
    const F q = a / b;
    if (std::isinf(q) && std::isfinite(a) && std::isfinite(b))
        raiseDivision(true);
    return q;
}
} // namespace detail
inline float DivS(float a, float b) {
    return detail::dividedChecked(a, b);
}
inline double DivD(double a, double b) {
    return detail::dividedChecked(a, b);
}

// Val: the leading number of a text. Leading blanks, tabs and line feeds are skipped, blanks
// inside the number are ignored, then sign, digits, ".", exponent E or D with sign, or the
// &H / &O prefixes ("&HFFFF" is -1: up to 16 bits an Integer, up to 32 a Long); reading
// stops at the first character that cannot continue the number. 0 for an empty or
// non-numeric text; an exponent beyond the double range gives 0 or the largest finite value.
// Never fails.
double Val(std::string_view text);

// True when the whole text (blanks around it aside) is one number as a file writes it: sign,
// digits with an optional point, an optional exponent E or D with sign and digits, or &H / &O
// digits. A plain scan, so an item of any length is checked in time proportional to it.
bool IsNumberText(std::string_view text);

// One number item of a file: true, with v the value Val gives, when the whole text is one
// number as IsNumberText takes it; false, v untouched, for any other text, an empty one too.
// Leading-number reading is for what an analyst types into a box; a file's item that only
// opens with a number ("3O", "0x10") is no number.
bool NumberItem(std::string_view text, double& v);

// The general number form: the shortest text with up to 7 (single) or 15 (double)
// significant digits, no leading zero before the point (".5", "-.25"), exponent form
// ("2.5E+07", "1E-06") where the plain form would need more digits.
std::string GenS(float v);
std::string GenD(double v);

// Str: the general form with a leading blank in place of the sign for non-negative numbers
// (" 48", " .5", "-3"). Whole numbers as integers.
std::string Str(int v);
std::string Str(long long v);
std::string Str(float v);
std::string Str(double v);
template <class I>
requires(std::is_integral_v<I> && !std::is_same_v<I, bool>) std::string Str(I v) {
    return Str(static_cast<long long>(v));
}

// CStr: the general form without the leading blank, with a leading zero ("0.5", "48").
std::string CStr(int v);
std::string CStr(long long v);
std::string CStr(float v);
std::string CStr(double v);
template <class I>
requires(std::is_integral_v<I> && !std::is_same_v<I, bool>) std::string CStr(I v) {
    return CStr(static_cast<long long>(v));
}

// Format(value, pattern) for the patterns the windows use: "0", "0.0", "0.00", "0.000",
// "0.000000", "#.###", "###", "###.##", "####.#", "######0.0##", "###,##0", "###,###,###",
// "###,###,##0", "###,###,###,##0", "###,###,###,###", "$0", "$#,##0", "$###,###,##0".
// Halves round away from zero on the value's 15-digit decimal text (2.675 gives "2.68" with
// "0.00"); a pattern of "#" only prints 0 as ""; a point with no decimal after it is left
// out ("#.###" of 5 is "5"); "-" goes in front of everything ("-$1,235").
// A single rounds on the shortest decimal that is that single (2.675f gives "2.68" too).
std::string Format(double value, std::string_view pattern);
std::string Format(float value, std::string_view pattern);
template <class I>
requires std::is_integral_v<I> std::string Format(I value, std::string_view pattern) {
    return Format(static_cast<double>(value), pattern);
}

// "True" / "False" (zoned form, labels); any nonzero value is True. The comma form's
// "#TRUE#" / "#FALSE#" are TextOut's.
std::string BoolText(Boolean b);

// Comparison text helpers used across modules (ASCII letters only; Trim drops blanks, not tabs).
std::string UCase(std::string_view s);
std::string LCase(std::string_view s);
std::string Trim(std::string_view s);

} // namespace basic
