/*
 * Turns numbers into text and text into numbers by the rules of the BASIC dialect, and narrows
 * values to its integer types with an overflow error instead of a wrap. Output starts in
 * decimalOf, which breaks a float or double into decimal digits and an exponent; general then lays
 * these out for Str and CStr, and formatDecimal fits them to a pattern for Format. Input goes
 * through Val, which reads as much as makes sense, while NumberItem accepts a text only when the
 * whole of it is a number. The functions share no state, and character tests and case changes are
 * ASCII only.
 */
#include "basic_numbers.h"
#include "basic_error.h"
#include "basic_plain_decimal.h"

#include <algorithm>
#include <cfloat>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <type_traits>

namespace basic {

namespace {

// Halves go to the even neighbour, so 2.5 gives 2 and 3.5 gives 4.
template <class I> I roundChecked(double v) {
    if (std::isnan(v))
        raise(ErrOverflow);
    // The default rounding mode sends halves to the even neighbour, as the original did.
    const double r = std::nearbyint(v);
    // The range is tested after rounding: for a 16-bit type 32767.4 passes as 32767, while 32767.5
    // becomes 32768 and raises. Infinities are caught here too, so the cast below is always in
    // range.
    if (r < static_cast<double>(std::numeric_limits<I>::min()) ||
        r > static_cast<double>(std::numeric_limits<I>::max()))
        raise(ErrOverflow);
    return static_cast<I>(r);
}

template <class I> I checked(long long v) {
    if (v < std::numeric_limits<I>::min() || v > std::numeric_limits<I>::max())
        raise(ErrOverflow);
    return static_cast<I>(v);
}

// ASCII only: the locale must not change how a file's text reads.
char upper(char c) {
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}
char lower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// A carriage return is not a blank, so it ends a number in Val.
bool isBlank(char c) {
    return c == ' ' || c == '\t' || c == '\n';
}
bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

// A value as significant decimal digits: digits[0].digits[1..] x 10^exp.
struct Decimal {
    bool neg = false;
    bool finite = true;
    std::string digits;
    // The power of ten of the first digit, not of the last: 1234.5 is held as "12345" with exp 3.
    int exp = 0;
};

// Prints the value in scientific form and takes that text apart, so rounding to `precision`
// digits, with any carry into the exponent, is already done when the digits are collected.
template <class F> Decimal decimalOf(F v, int precision) {
    Decimal d;
    if (!std::isfinite(v)) {
        d.finite = false;
        d.neg = std::signbit(v) && !std::isnan(v);
        return d;
    }
    char buf[64];
    // Precision 0: the shortest digits that read back as the same value.
    auto res =
        precision > 0
            ? std::to_chars(buf, buf + sizeof buf, v, std::chars_format::scientific, precision - 1)
            : std::to_chars(buf, buf + sizeof buf, v, std::chars_format::scientific);
    const char* p = buf;
    if (*p == '-') {
        d.neg = true;
        ++p;
    }
    for (; p < res.ptr && *p != 'e'; ++p)
        if (isDigit(*p))
            d.digits += *p;
    // from_chars takes a minus but no plus, so "e+03" is read from behind its sign and "e-05" from
    // the sign itself.
    if (p < res.ptr)
        std::from_chars(p + (p[1] == '+' ? 2 : 1), res.ptr, d.exp);
    // Zero gets one fixed form without a sign, so negative zero prints as "0".
    if (d.digits.find_first_not_of('0') == std::string::npos) {
        d.digits.assign(1, '0');
        d.exp = 0;
        d.neg = false;
    }
    return d;
}

std::string nonFinite(const Decimal& d, bool nan) {
    if (nan)
        return "NaN";
    return d.neg ? "-Inf" : "Inf";
}

// The general number form of `precision` significant digits.
std::string general(Decimal d, int precision, bool leadingZero, bool nan) {
    if (!d.finite)
        return nonFinite(d, nan);
    // Only significant digits are kept, but at least one stays, so zero still has a digit to show.
    while (d.digits.size() > 1 && d.digits.back() == '0')
        d.digits.pop_back();
    const int n = static_cast<int>(d.digits.size());
    const int e = d.exp;
    std::string s = d.neg ? "-" : "";
    // With 15 digits, 1E+15 is the first power of ten written with an exponent; at the small end
    // .00001 is still plain and the next power down is "1E-06".
    if (e < -5 || e >= precision) {
        s += d.digits[0];
        if (n > 1) {
            s += '.';
            s.append(d.digits, 1);
        }
        s += e < 0 ? "E-" : "E+";
        const std::string ed = std::to_string(std::abs(e));
        if (ed.size() < 2)
            s += '0';
        s += ed;
    } else if (e >= 0) {
        // Digits that stop short of the units place are filled up with zeros: "12" with exponent 3
        // gives "1200".
        std::string ip = d.digits.substr(0, std::min(n, e + 1));
        ip.append(static_cast<std::size_t>(e + 1 - static_cast<int>(ip.size())), '0');
        s += ip;
        if (n > e + 1) {
            s += '.';
            s.append(d.digits, static_cast<std::size_t>(e + 1));
        }
    } else {
        if (leadingZero)
            s += '0';
        // Digits "25" with exponent -3 need two zeros after the point and give ".0025".
        s += '.';
        s.append(static_cast<std::size_t>(-e - 1), '0');
        s += d.digits;
    }
    return s;
}

// The blank stands where a minus would, so Str(5) is " 5" and Str(-5) is "-5".
std::string withBlank(std::string s) {
    return s[0] == '-' ? s : " " + s;
}

} // namespace

Integer CIntChecked(double v) {
    return roundChecked<Integer>(v);
}
Long CLng(double v) {
    return roundChecked<Long>(v);
}
Integer I16(long long v) {
    return checked<Integer>(v);
}
Long I32(long long v) {
    return checked<Long>(v);
}
// Cuts toward zero, so -2.7 gives -2; the result stays a double and needs no range check.
double Fix(double v) {
    return std::trunc(v);
}

// Dividing in the wider type lets -32768 / -1 come out as 32768, which I16 then refuses as an
// overflow.
Integer IntDiv(Integer a, Integer b) {
    if (b == 0)
        raise(ErrDivByZero);
    return I16(static_cast<long long>(a) / b);
}

// The remainder takes the sign of the dividend: -7 Mod 3 is -1. It is smaller in size than the
// divisor, so it always fits.
Integer Mod(Integer a, Integer b) {
    if (b == 0)
        raise(ErrDivByZero);
    return static_cast<Integer>(static_cast<int>(a) % b);
}

void detail::raiseDivision(bool overflow) {
    raise(overflow ? ErrOverflow : ErrDivByZero);
}

// Reads the longest number at the start of the text and ignores what follows; blanks are skipped
// even between digits, so "1 2x" gives 12. Text without a number gives 0, not an error.
double Val(std::string_view text) {
    std::size_t i = 0;
    const std::size_t n = text.size();
    auto skip = [&] {
        while (i < n && isBlank(text[i]))
            ++i;
    };
    skip();
    if (i + 1 < n && text[i] == '&') {
        const char kind = upper(text[i + 1]);
        if (kind != 'H' && kind != 'O')
            return 0;
        const unsigned base = kind == 'H' ? 16 : 8;
        i += 2;
        unsigned long long acc = 0;
        bool big = false;
        double wide = 0;
        for (;; ++i) {
            skip();
            if (i >= n)
                break;
            const char c = upper(text[i]);
            unsigned dv;
            if (isDigit(c))
                dv = static_cast<unsigned>(c - '0');
            else if (base == 16 && c >= 'A' && c <= 'F')
                dv = static_cast<unsigned>(c - 'A' + 10);
            else
                break;
            // An 8 or 9 ends an octal literal, so "&O18" reads as 1.
            if (dv >= base)
                break;
            // The double runs along with the integer so that a literal of more than 32 bits still
            // has a value to return. The flag is set before the integer can wrap and stays set, so
            // a wrapped result is never used.
            wide = wide * base + dv;
            if (acc > 0xFFFFFFFFull)
                big = true;
            acc = acc * base + dv;
        }
        // A prefixed literal of up to 16 bits is an Integer and of up to 32 bits a Long, so
        // "&HFFFF" is -1 as on the original platform.
        if (big || acc > 0xFFFFFFFFull)
            return wide;
        if (acc <= 0xFFFF)
            return static_cast<Integer>(static_cast<std::uint16_t>(acc));
        // Bit 32 is the sign here: "&H10000" is 65536, but "&HFFFFFFFF" is -1.
        return static_cast<Long>(static_cast<std::uint32_t>(acc));
    }

    std::string num;
    // A plus is dropped because from_chars does not accept one in front.
    if (i < n && (text[i] == '-' || text[i] == '+')) {
        if (text[i] == '-')
            num += '-';
        ++i;
    }
    bool digits = false, point = false;
    for (;; ++i) {
        skip();
        if (i >= n)
            break;
        const char c = text[i];
        if (isDigit(c)) {
            num += c;
            digits = true;
        } else if (c == '.' && !point) {
            num += c;
            point = true;
        } else {
            break;
        }
    }
    if (!digits)
        return 0;
    // The power of ten of the mantissa's leading digit, to tell an overflow from an underflow.
    const std::size_t lead = num.find_first_of("123456789");
    // Without a point the mantissa ends where the point would be. "250" gives magnitude 2 and
    // "0.004" gives -3; a leading minus shifts both positions alike and cancels out.
    const std::size_t pointAt = point ? num.find('.') : num.size();
    long long magnitude = 0;
    if (lead != std::string::npos)
        magnitude = lead < pointAt ? static_cast<long long>(pointAt - lead) - 1
                                   : -static_cast<long long>(lead - pointAt);
    if (i < n && (text[i] == 'E' || text[i] == 'e' || text[i] == 'D' || text[i] == 'd')) {
        // The exponent is read ahead with its own index and joined to the number only if it has
        // digits, so "5E" reads as 5. The letter D becomes the "e" that from_chars knows.
        std::size_t j = i + 1;
        std::string ex = "e";
        while (j < n && isBlank(text[j]))
            ++j;
        if (j < n && (text[j] == '-' || text[j] == '+'))
            ex += text[j++];
        bool expDigits = false;
        for (;; ++j) {
            while (j < n && isBlank(text[j]))
                ++j;
            if (j >= n || !isDigit(text[j]))
                break;
            ex += text[j];
            expDigits = true;
        }
        if (expDigits) {
            num += ex;
            // Leading zeros are passed over before the digits are counted, and more than nine
            // digits become a fixed huge exponent, so stoll cannot overflow.
            const std::size_t d = ex.find_first_not_of("e+-0");
            const bool negative = ex.size() > 1 && ex[1] == '-';
            long long e = 0;
            if (d != std::string::npos)
                e = ex.size() - d > 9 ? 1000000000LL : std::stoll(ex.substr(d));
            magnitude += negative ? -e : e;
        }
    }
    double v = 0;
    const auto res = std::from_chars(num.data(), num.data() + num.size(), v);
    if (res.ec == std::errc::result_out_of_range) {
        // from_chars leaves v untouched here: an underflow reads as 0, an overflowing entry
        // as the largest finite value.
        v = magnitude < 0 ? 0.0 : DBL_MAX;
        if (num[0] == '-')
            v = -v;
    }
    return v;
}

// Stricter than Val: the whole text must be one number, with spaces and tabs allowed only around
// it. "1 2", "12x" and "5E" are refused although Val reads a value from each.
bool IsNumberText(std::string_view t) {
    std::size_t i = 0, n = t.size();
    while (i < n && (t[i] == ' ' || t[i] == '\t'))
        ++i;
    while (n > i && (t[n - 1] == ' ' || t[n - 1] == '\t'))
        --n;
    if (i + 1 < n && t[i] == '&') {
        const char kind = upper(t[i + 1]);
        if (kind != 'H' && kind != 'O')
            return false;
        i += 2;
        if (i == n)
            return false;
        for (; i < n; ++i) {
            const char c = upper(t[i]);
            const bool ok = kind == 'H' ? isDigit(c) || (c >= 'A' && c <= 'F') : c >= '0' && c <= '7';
            if (!ok)
                return false;
        }
        return true;
    }
    if (i < n && (t[i] == '-' || t[i] == '+'))
        ++i;
    // Digits on both sides of the point count together, so "5." and ".5" pass and "." alone does
    // not.
    std::size_t digits = 0;
    while (i < n && isDigit(t[i]))
        ++i, ++digits;
    if (i < n && t[i] == '.') {
        ++i;
        while (i < n && isDigit(t[i]))
            ++i, ++digits;
    }
    if (digits == 0)
        return false;
    if (i < n && (upper(t[i]) == 'E' || upper(t[i]) == 'D')) {
        ++i;
        if (i < n && (t[i] == '-' || t[i] == '+'))
            ++i;
        const std::size_t start = i;
        while (i < n && isDigit(t[i]))
            ++i;
        if (i == start)
            return false;
    }
    return i == n;
}

bool NumberItem(std::string_view text, double& v) {
    // Tables of tens of thousands of numbers are read at start-up and in a run's first years,
    // nearly all of them plain decimals: those are checked and converted in one scan.
    if (PlainDecimal(text, v))
        return true;
    // The check has to come before Val, which would turn "12x" into 12 and "x" into 0 without
    // complaint.
    if (!IsNumberText(text))
        return false;
    v = Val(text);
    return true;
}

std::string GenS(float v) {
    return general(decimalOf(v, 7), 7, false, std::isnan(v));
}
std::string GenD(double v) {
    return general(decimalOf(v, 15), 15, false, std::isnan(v));
}

std::string Str(int v) {
    return withBlank(std::to_string(v));
}
std::string Str(long long v) {
    return withBlank(std::to_string(v));
}
std::string Str(float v) {
    return withBlank(GenS(v));
}
std::string Str(double v) {
    return withBlank(GenD(v));
}

std::string CStr(int v) {
    return std::to_string(v);
}
std::string CStr(long long v) {
    return std::to_string(v);
}
std::string CStr(float v) {
    return general(decimalOf(v, 7), 7, true, std::isnan(v));
}
std::string CStr(double v) {
    return general(decimalOf(v, 15), 15, true, std::isnan(v));
}

namespace {

// Format of a value given as its decimal digits (pattern holds at least one "#" or "0").
std::string formatDecimal(const Decimal& d, bool negative, std::string_view pattern) {
    // Text outside the first and last placeholder is copied as it stands. A point after the last
    // placeholder belongs to that text, so 5 under "0." gives "5.".
    const std::size_t first = pattern.find_first_of("#0");
    const std::size_t last = pattern.find_last_of("#0");
    const std::string_view prefix = pattern.substr(0, first);
    const std::string_view suffix = pattern.substr(last + 1);
    const std::string_view body = pattern.substr(first, last + 1 - first);
    const std::size_t dot = body.find('.');
    const std::string_view intPat = body.substr(0, dot);
    const std::string_view fracPat =
        dot == std::string_view::npos ? std::string_view{} : body.substr(dot + 1);

    const int minInt = static_cast<int>(std::count(intPat.begin(), intPat.end(), '0'));
    const bool grouped = intPat.find(',') != std::string_view::npos;
    // minFrac is the place of the last "0", so a "#" to its left is filled as well: "0.#0" always
    // shows two decimals.
    int maxFrac = 0, minFrac = 0;
    for (char c : fracPat)
        if (c == '0' || c == '#') {
            ++maxFrac;
            if (c == '0')
                minFrac = maxFrac;
        }

    // The digit at 10^p, or '0' beyond the digits held. For 12.34 (exp 1), p = -1 picks index 2,
    // the 3.
    auto digit = [&](int p) -> char {
        const int k = d.exp - p;
        return k >= 0 && k < static_cast<int>(d.digits.size()) ? d.digits[k] : '0';
    };
    std::string digits;
    // Starting no lower than the units place gives values below 1 an integer digit, so the string
    // always holds more than maxFrac digits.
    for (int p = std::max(d.exp, 0); p >= -maxFrac; --p)
        digits += digit(p);
    // The first dropped digit alone decides the rounding. 9.996 under "0.00" collects "999"; the 6
    // turns the nines to zeros and the carry adds a digit in front, giving "1000", which is 10.00.
    if (digit(-maxFrac - 1) >= '5') {
        int k = static_cast<int>(digits.size()) - 1;
        for (; k >= 0 && digits[k] == '9'; --k)
            digits[k] = '0';
        if (k >= 0)
            ++digits[k];
        else
            digits.insert(digits.begin(), '1');
    }
    // Tested after rounding, so -0.001 under "0.00" shows "0.00" without a minus.
    const bool zero = digits.find_first_not_of('0') == std::string::npos;
    // The split counts from the right, because a carry may have made the string one digit longer
    // on the left.
    std::string ip = digits.substr(0, digits.size() - maxFrac);
    std::string fp = digits.substr(digits.size() - maxFrac);
    // Even a lone units zero goes unless a "0" in the pattern asks for it: 0.5 is ".50" under
    // "#.00" and "0.50" under "0.00".
    ip.erase(0, std::min(ip.find_first_not_of('0'), ip.size()));
    if (static_cast<int>(ip.size()) < minInt)
        ip.insert(0, static_cast<std::size_t>(minInt) - ip.size(), '0');
    while (static_cast<int>(fp.size()) > minFrac && fp.back() == '0')
        fp.pop_back();
    // Grouping comes after the zero padding, so padded zeros are grouped too. Going from right to
    // left keeps the remaining positions valid: "1234567" becomes "1234,567", then "1,234,567".
    if (grouped)
        for (int k = static_cast<int>(ip.size()) - 3; k > 0; k -= 3)
            ip.insert(static_cast<std::size_t>(k), 1, ',');

    std::string s;
    // The minus goes before the prefix: -5 under "$0" is "-$5".
    if (negative && !zero)
        s += '-';
    s += prefix;
    s += ip;
    // No decimals left means no point either: 5 under "0.##" is "5".
    if (!fp.empty())
        s += "." + fp;
    s += suffix;
    return s;
}

// A pattern without "#" or "0" is returned as it is, whatever the value. An empty pattern, a NaN
// or an infinity falls back to the general form.
template <class F> std::string formatValue(F value, std::string_view pattern, int precision) {
    const bool placeholders = pattern.find_first_of("#0") != std::string_view::npos;
    if (!placeholders && !pattern.empty())
        return std::string(pattern);
    if (!placeholders || !std::isfinite(value)) {
        if constexpr (std::is_same_v<F, float>)
            return GenS(value);
        else
            return GenD(value);
    }
    // The digits are taken from the absolute value in its own type and the sign is passed
    // separately, since it can only be settled after rounding.
    return formatDecimal(decimalOf(std::fabs(value), precision), value < 0, pattern);
}

} // namespace

// Round the value as the decimal it shows, so that 2.675 goes to 2.68: halves of the decimal
// text round away from zero, not the binary neighbours just below them. A double shows 15
// digits; a single the shortest digits that are that single.
std::string Format(double value, std::string_view pattern) {
    return formatValue(value, pattern, 15);
}
std::string Format(float value, std::string_view pattern) {
    return formatValue(value, pattern, 0);
}

std::string BoolText(Boolean b) {
    return b ? "True" : "False";
}

std::string UCase(std::string_view s) {
    std::string r(s);
    for (char& c : r)
        c = upper(c);
    return r;
}

std::string LCase(std::string_view s) {
    std::string r(s);
    for (char& c : r)
        c = lower(c);
    return r;
}

// Strips spaces only, so tabs and line ends stay; a text of nothing but spaces gives an empty
// string.
std::string Trim(std::string_view s) {
    const std::size_t a = s.find_first_not_of(' ');
    if (a == std::string_view::npos)
        return {};
    const std::size_t b = s.find_last_not_of(' ');
    return std::string(s.substr(a, b - a + 1));
}

} // namespace basic
