#pragma once
// A value's text as a number, by the rule that every csv reader follows: a
// number in decimal or exponent notation as std::from_chars reads it in the C
// locale, optionally after one '+', or nan, inf or -inf (any case, and the other
// spellings std::from_chars reads: infinity, -nan, nan(...)); a number too large
// for a double reads as an infinity of its sign, one too small as a zero of its
// sign. Cost: linear in the text's length. Header-only so that every reader
// inlines it.

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <limits>
#include <optional>
#include <string_view>
#include <system_error>

namespace input {

// The value of a decimal number that std::from_chars read whole but found out of
// range: an infinity when it is too large, a zero when it is too small, of its
// sign. The number is 0.d... x 10^scale with d its first nonzero digit; it is too
// large when scale + exponent > 0 (doubles reach 10^308 and 10^-324, so the
// boundary needs no more precision). Linear in the text's length.
inline double OutOfRange(std::string_view text)
{
    const bool negative = text.front() == '-';
    text.remove_prefix(negative ? 1 : 0);
    const std::size_t e = std::min(text.find_first_of("eE"), text.size());
    const std::string_view mantissa = text.substr(0, e);
    const std::size_t point = std::min(mantissa.find('.'), mantissa.size());
    std::string_view whole = mantissa.substr(0, point);
    const std::string_view fraction = mantissa.substr(std::min(point + 1, mantissa.size()));
    whole.remove_prefix(std::min(whole.find_first_not_of('0'), whole.size()));
    const std::int64_t scale =
        !whole.empty()
            ? static_cast<std::int64_t>(whole.size())
            : -static_cast<std::int64_t>(std::min(fraction.find_first_not_of('0'), fraction.size()));

    // The exponent, saturated far beyond any double's.
    constexpr std::int64_t kSaturated = std::int64_t{1} << 40;
    std::int64_t exponent = 0;
    bool negativeExponent = false;
    if (e < text.size()) {
        std::size_t i = e + 1;
        if (i < text.size() && (text[i] == '+' || text[i] == '-'))
            negativeExponent = text[i++] == '-';
        for (; i < text.size(); ++i)
            exponent = std::min(exponent * 10 + (text[i] - '0'), kSaturated);
    }
    const bool large = scale + (negativeExponent ? -exponent : exponent) > 0;
    const double magnitude = large ? std::numeric_limits<double>::infinity() : 0.0;
    return negative ? -magnitude : magnitude;
}

// A value's text as a number; nothing when it is not one.
inline std::optional<double> ReadNumber(std::string_view text)
{
    if (!text.empty() && text.front() == '+') {
        text.remove_prefix(1);
        if (!text.empty() && text.front() == '-')
            return std::nullopt;
    }
    const char* const end = text.data() + text.size();
    double value = 0;
    const auto [stop, error] = std::from_chars(text.data(), end, value);
    if (error == std::errc::invalid_argument || stop != end)
        return std::nullopt;
    if (error == std::errc::result_out_of_range)
        return OutOfRange(text);
    return value;
}

}  // namespace input
