/*
 * Turns numbers into fixed-width text and takes input files apart item by item. Formatting works
 * on a string of decimal digits, not on scaled doubles, so that rounding and carrying are exact on
 * the digits shown. Reading loads the whole file into one string first; the number readers and
 * readLine then move one shared position and line counter forward, so their calls can be mixed but
 * must follow the file's order. The end of the file, or of the line for the in-line readers, gives
 * false, while a malformed item throws InputError with the file's name and line.
 */
#include "dispatch/dovx_text.h"

#include "platform/basic/basic_error.h"
#include "platform/basic/basic_files.h"
#include "platform/basic/basic_textfile.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <type_traits>

namespace dovxbat {

std::string Spaces(int n) {
    return n > 0 ? std::string(static_cast<size_t>(n), ' ') : "";
}

std::string PadLeft(const std::string& s, int w) {
    return static_cast<int>(s.size()) < w ? Spaces(w - static_cast<int>(s.size())) + s : s;
}

std::string FormatInt(long long n, int w) {
    return PadLeft(std::to_string(n), w);
}

// Example: 9.996 with d = 2 has point 1, so keep is 3 and the kept digits are 999. The next digit
// rounds up, the carry turns them into 1000 and point into 2, and the result is "10.00".
std::string FormatReal(double x, int w, int d) {
    if (d < 0)
        d = 0;
    if (std::isnan(x))
        return PadLeft("NAN", w);
    if (std::isinf(x))
        return PadLeft(x < 0 ? "-INF" : "INF", w);
    if (std::fabs(x) >= 1e36) {
        char buf[64];
        auto r = std::to_chars(buf, buf + sizeof buf, x, std::chars_format::scientific, 14);
        std::string s(buf, r.ptr);
        for (char& c : s)
            if (c == 'e')
                c = 'E';
        return PadLeft(s, w);
    }
    // The 18 significant digits and the decimal exponent of x: x = 0.D1D2..D18 x 10^point.
    char buf[64];
    // 17 decimals after the leading digit make the 18 significant digits. The longest result is
    // well under 64 characters, which leaves room for the terminator that the scan and atoi below
    // rely on.
    auto r = std::to_chars(buf, buf + sizeof buf, std::fabs(x), std::chars_format::scientific, 17);
    *r.ptr = '\0';
    std::string digits;
    const char* p = buf;
    for (; *p && *p != 'e'; ++p)
        if (*p >= '0' && *p <= '9')
            digits += *p;
    // The exponent belongs to D1.D2..., so one is added: 1234.5 is 1.2345e+03 and gets point 4,
    // while 0.05 is 5e-02 and gets point -1.
    int point = std::atoi(p + 1) + 1;
    if (digits.find_first_not_of('0') == std::string::npos)
        point = 1;

    // Keep the digits down to the d-th decimal, rounding the first dropped digit half up
    // (away from zero, as the sign is kept apart).
    int keep = point + d;
    std::string kept;
    if (keep >= static_cast<int>(digits.size())) {
        // More places are asked for than there are digits; zeros fill the rest. 1234.5 with d = 16
        // keeps 20 digits, the last two of them filled in.
        kept = digits + std::string(static_cast<size_t>(keep) - digits.size(), '0');
    } else if (keep < 0) {
        // Even the first digit lies beyond the place that decides the rounding: 0.004 with d = 1
        // has keep -1 and prints as 0.0.
        kept.clear();
    } else {
        kept = digits.substr(0, static_cast<size_t>(keep));
        // With keep 0 nothing is kept, but the first digit still decides: 0.06 with d = 1 becomes
        // a single 1 with point 0, printed as 0.1.
        if (digits[static_cast<size_t>(keep)] >= '5') {
            int i = keep - 1;
            while (i >= 0 && kept[static_cast<size_t>(i)] == '9')
                kept[static_cast<size_t>(i--)] = '0';
            if (i >= 0) {
                ++kept[static_cast<size_t>(i)];
            } else {
                // The carry ran past the first digit, so there is one digit more and the decimal
                // point moves with it.
                kept.insert(kept.begin(), '1');
                ++point;
            }
        }
    }
    // Place the decimal point: kept holds the digits from 10^(point-1) down to 10^-d.
    int intDigits = point;
    std::string whole, frac;
    if (keep < 0) {
        whole = "0";
        frac = std::string(static_cast<size_t>(d), '0');
    } else {
        if (intDigits > 0) {
            whole = kept.substr(0, static_cast<size_t>(intDigits));
            frac = kept.substr(static_cast<size_t>(intDigits));
        } else {
            // Below 1, the zeros between the point and the first digit have to be put back: 0.0123
            // has point -1, so one zero precedes 123.
            whole = "0";
            frac = std::string(static_cast<size_t>(-intDigits), '0') + kept;
        }
        size_t nz = whole.find_first_not_of('0');
        whole = nz == std::string::npos ? "0" : whole.substr(nz);
    }
    // Judged on the rounded digits, so that -0.004 with d = 2 prints as 0.00 without a sign.
    bool zero = whole == "0" && frac.find_first_not_of('0') == std::string::npos;
    std::string s = (x < 0 && !zero ? "-" : "") + whole;
    if (d > 0)
        s += "." + frac;
    return PadLeft(s, w);
}

// On failure the text, name and position of an earlier file stay as they were. A file that is not
// found leaves refused() empty; other errors leave their message there.
bool InputText::open(const std::string& path, const std::string& displayName) {
    refused_.clear();
    try {
        text_ = basic::ReadTextFile(path);
    } catch (const basic::Error& e) {
        if (e.number() != basic::ErrFileNotFound)
            refused_ = basic::messageOf(e);
        return false;
    }
    name_ = displayName;
    pos_ = 0;
    line_ = 1;
    return true;
}

namespace {
bool isSeparator(char c) {
    // Without the cast, bytes above 127 would be negative where char is signed, and accented
    // letters would count as blanks.
    return static_cast<unsigned char>(c) <= ' ';
}
} // namespace

namespace {
// CR LF, LF and a lone CR each end a line.
bool endsLine(const std::string& t, size_t i) {
    return t[i] == '\n' || (t[i] == '\r' && (i + 1 >= t.size() || t[i + 1] != '\n'));
}
} // namespace

// Stops on the separator after the item, so line_ is still the item's own line when an error is
// reported. An in-line read does not step over the line end; further in-line reads keep failing
// until readLine, skipLine or an ordinary read moves on.
std::string InputText::token(bool& found, bool inLine) {
    while (pos_ < text_.size() && isSeparator(text_[pos_])) {
        if (inLine && (text_[pos_] == '\n' || text_[pos_] == '\r')) {
            found = false;
            return {};
        }
        if (endsLine(text_, pos_))
            ++line_;
        ++pos_;
    }
    found = pos_ < text_.size();
    size_t start = pos_;
    while (pos_ < text_.size() && !isSeparator(text_[pos_]))
        ++pos_;
    return text_.substr(start, pos_ - start);
}

namespace {
// A number only: sign, digits with an optional point (".5" as well as "0.5"), exponent; read
// the same whatever the user's locale. False when the token is anything else.
template <class T> bool parseItem(const std::string& t, T& value) {
    const char* s = t.c_str();
    const char* e = s + t.size();
    // from_chars does not accept a leading plus. The character check also keeps out "inf" and
    // "nan", which it would read as floating-point values.
    if (s != e && *s == '+')
        ++s;
    if (s == e || *s == '+' || t.find_first_not_of("0123456789+-.eE") != std::string::npos)
        return false;
    std::from_chars_result r{};
    if constexpr (std::is_floating_point_v<T>)
        r = std::from_chars(s, e, value, std::chars_format::general);
    else
        r = std::from_chars(s, e, value);
    if constexpr (std::is_floating_point_v<T>)
        if (!std::isfinite(value))
            return false;
    // The whole token must have been used: "1.5" read as an integer stops at the point and is
    // refused, as is a number too large for its type.
    return r.ec == std::errc() && r.ptr == e;
}
} // namespace

template <class T> bool InputText::readItem(T& value, const char* what, bool inLine) {
    bool found = false;
    std::string t = token(found, inLine);
    // Set before anything can fail, so the caller holds 0 at the end of the file and also when
    // InputError is thrown.
    value = 0;
    if (!found)
        return false;
    T v = 0;
    if (!parseItem(t, v))
        throw InputError(name_ + ", line " + std::to_string(line_) + ": \"" + t + "\" is not " +
                         what);
    value = v;
    return true;
}

bool InputText::readNumber(double& value) {
    return readItem(value, "a number", false);
}

bool InputText::readInteger(long long& value) {
    return readItem(value, "a whole number", false);
}

bool InputText::readNumberInLine(double& value) {
    return readItem(value, "a number", true);
}

bool InputText::readIntegerInLine(long long& value) {
    return readItem(value, "a whole number", true);
}

// After a number item this gives what is left of that item's line, possibly nothing. CR LF is
// stepped over as one line end. At the end of the file it returns an empty string and the line
// number stays.
std::string InputText::readLine() {
    size_t end = text_.find_first_of("\r\n", pos_);
    if (end == std::string::npos)
        end = text_.size();
    std::string s = text_.substr(pos_, end - pos_);
    if (end < text_.size()) {
        pos_ =
            end + (text_[end] == '\r' && end + 1 < text_.size() && text_[end + 1] == '\n' ? 2 : 1);
        ++line_;
    } else {
        pos_ = text_.size();
    }
    return s;
}

void InputText::skipLine() {
    readLine();
}

// Counts over the whole text, wherever reading has got to: "a", CR LF, "b" gives 2.
int InputText::lineCount() const {
    int n = 0;
    for (size_t i = 0; i < text_.size(); ++i)
        if (endsLine(text_, i))
            ++n;
    if (!text_.empty() && text_.back() != '\n' && text_.back() != '\r')
        ++n;
    return n;
}

} // namespace dovxbat
