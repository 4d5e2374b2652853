// The plain decimals of the model's tables read in one scan, by the text file reader and by
// the number items of every reader that checks its items.
#pragma once

#include <charconv>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace basic {

// A number written plainly, as the model's tables are: an optional minus, digits and at most
// one point. Val reads such a text as exactly the decimal it spells, correctly rounded; the
// length keeps it far from overflow and underflow. False, with v untouched, for any other text.
inline bool PlainDecimal(std::string_view t, double& v) {
    if (t.empty() || t.size() > 64)
        return false;
    bool point = false;
    int digits = 0, decimals = 0;
    std::uint64_t m = 0;
    for (std::size_t i = t[0] == '-' ? 1 : 0; i < t.size(); ++i) {
        const char c = t[i];
        if (c >= '0' && c <= '9') {
            if (digits < 19)
                m = m * 10 + static_cast<std::uint64_t>(c - '0');
            ++digits;
            decimals += point ? 1 : 0;
        } else if (c == '.' && !point) {
            point = true;
        } else {
            return false;
        }
    }
    if (digits == 0)
        return false;
    // Up to 15 digits and 22 decimals both the digits and the power of ten are exact doubles,
    // and their quotient is the correctly rounded value; anything longer goes to from_chars,
    // which rounds correctly too.
    static constexpr double Tens[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                      1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                      1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
    if (digits <= 15 && decimals <= 22) {
        const double a = static_cast<double>(m) / Tens[decimals];
        v = t[0] == '-' ? -a : a;
    } else {
        std::from_chars(t.data(), t.data() + t.size(), v);
    }
    return true;
}

} // namespace basic
