#include "app/stream/quoted_field.h"

#include <array>
#include <cstdint>

namespace stream {

namespace {

// The length of the well-formed UTF-8 character that `text` starts with, 0 when
// it does not start with one (overlong forms, surrogates and code points above
// U+10FFFF are not well-formed). Precondition: !text.empty().
std::size_t CharacterLength(std::string_view text)
{
    const auto byte = [&](std::size_t i) { return static_cast<std::uint8_t>(text[i]); };
    const std::uint8_t lead = byte(0);
    std::size_t length = 0;
    std::uint8_t low = 0x80;  // the range of the second byte
    std::uint8_t high = 0xBF;
    if (lead < 0x80)
        return 1;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        low = lead == 0xE0 ? 0xA0 : 0x80;
        high = lead == 0xED ? 0x9F : 0xBF;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        low = lead == 0xF0 ? 0x90 : 0x80;
        high = lead == 0xF4 ? 0x8F : 0xBF;
    } else {
        return 0;
    }
    if (text.size() < length || byte(1) < low || byte(1) > high)
        return 0;
    for (std::size_t i = 2; i < length; ++i)
        if (byte(i) < 0x80 || byte(i) > 0xBF)
            return 0;
    return length;
}

void AppendEscaped(std::string& out, std::uint8_t byte)
{
    constexpr std::array<char, 16> kDigits = {'0', '1', '2', '3', '4', '5', '6', '7',
                                              '8', '9', 'a', 'b', 'c', 'd', 'e', 'f'};
    out += "\\x";
    out += kDigits[byte >> 4];
    out += kDigits[byte & 0xF];
}

}  // namespace

std::string QuotedField(std::string_view field)
{
    const bool cut = field.size() > kShownBytes;
    // A character that the cut would split is not shown at all.
    const std::string_view shown = field.substr(0, cut ? kShownBytes - 3 : field.size());
    std::string out = "'";
    std::size_t i = 0;
    while (i < shown.size()) {
        const auto byte = static_cast<std::uint8_t>(shown[i]);
        const std::size_t length = CharacterLength(field.substr(i));
        if (byte < 0x20 || byte == 0x7F || length == 0) {
            AppendEscaped(out, byte);
            ++i;
        } else if (i + length > shown.size()) {
            break;
        } else {
            out.append(shown.substr(i, length));
            i += length;
        }
    }
    out += cut ? "...'" : "'";
    return out;
}

}  // namespace stream
