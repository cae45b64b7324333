#include "app/window/value_text.h"

#include <algorithm>
#include <charconv>

std::string ValueText(double x, int decimals, bool exponent)
{
    // to_chars, unlike printf, writes the same whatever the locale.
    char text[400];
    const auto written =
        std::to_chars(text, text + sizeof text, x,
                      exponent ? std::chars_format::scientific : std::chars_format::fixed, decimals);
    std::string s(text, written.ptr);
    if (exponent) {
        // "1.25e+06" -> "1.25e6", "3.0e-05" -> "3.0e-5".
        const std::size_t e = s.find('e');
        std::string power = s.substr(e + 1);
        const bool negative = power[0] == '-';
        power.erase(0, 1);
        power.erase(0, std::min(power.find_first_not_of('0'), power.size() - 1));
        s = s.substr(0, e + 1) + (negative ? "-" : "") + power;
    }
    const std::size_t mantissaEnd = exponent ? s.find('e') : s.size();
    const bool zero = s.find_first_of("123456789") >= mantissaEnd;
    if (zero && exponent)
        return "0";
    if (s[0] == '-')
        return zero ? s.substr(1) : s;
    return zero ? s : "+" + s;
}
