#include "app/window/value_text.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace {

// What to_chars wrote, in the window's notation: "1.25e+06" -> "+1.25e6",
// "-3.0e-05" -> "-3.0e-5", a value that reads as zero without a sign, and as
// "0" in exponent notation.
std::string Styled(std::string s, bool exponent)
{
    if (exponent) {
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

std::string NonFiniteText(double x)
{
    if (std::isnan(x))
        return "nan";
    return x > 0 ? "+inf" : "-inf";
}

}  // namespace

std::string ValueText(double x, int decimals, bool exponent)
{
    if (!std::isfinite(x))
        return NonFiniteText(x);
    // to_chars, unlike printf, writes the same whatever the locale.
    char text[400];
    const auto written =
        std::to_chars(text, text + sizeof text, x,
                      exponent ? std::chars_format::scientific : std::chars_format::fixed, decimals);
    return Styled(std::string(text, written.ptr), exponent);
}

std::string ShortestValueText(double x, bool exponent)
{
    if (!std::isfinite(x))
        return NonFiniteText(x);
    char text[400];
    const auto written = std::to_chars(text, text + sizeof text, x,
                                       exponent ? std::chars_format::scientific : std::chars_format::fixed);
    return Styled(std::string(text, written.ptr), exponent);
}
