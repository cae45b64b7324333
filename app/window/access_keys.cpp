/*
 * Gives each caption at most one access key, in the order the captions come. WithAccessKeys keeps
 * a table of the 36 possible keys, and KeyPlace reads it to find a character whose key is still
 * free. For "Copy" and then "Clear" the result is "&Copy" and "C&lear".
 */
#include "app/window/access_keys.h"

#include <array>
#include <cctype>
#include <optional>

namespace {

bool IsKey(char c)
{
    // std::isalnum is undefined for a negative char, hence the cast.
    const auto u = static_cast<unsigned char>(c);
    return u < 0x80 && std::isalnum(u) != 0;
}

// Digits give 0 to 9 and letters 10 to 35, so 'c' and 'C' both give 12. Call it only after IsKey,
// or the index can leave the table.
std::size_t KeyIndex(char c)
{
    const auto u = static_cast<unsigned char>(std::tolower(static_cast<unsigned char>(c)));
    return std::isdigit(u) != 0 ? u - '0' : 10 + (u - 'a');
}

// Where in `caption` the key goes, among characters whose key is not in `taken`.
std::optional<std::size_t> KeyPlace(const std::string& caption, const std::array<bool, 36>& taken)
{
    const auto free = [&](std::size_t i) { return IsKey(caption[i]) && !taken[KeyIndex(caption[i])]; };
    for (std::size_t i = 0; i < caption.size(); ++i)
        if ((i == 0 || caption[i - 1] == ' ') && free(i))
            return i;
    for (std::size_t i = 0; i < caption.size(); ++i)
        if (free(i))
            return i;
    return std::nullopt;
}

}  // namespace

std::vector<std::string> WithAccessKeys(std::span<const std::string> captions)
{
    std::array<bool, 36> taken{};
    std::vector<std::string> keyed;
    keyed.reserve(captions.size());
    for (const std::string& caption : captions) {
        const std::optional<std::size_t> place = KeyPlace(caption, taken);
        if (place)
            taken[KeyIndex(caption[*place])] = true;
        std::string text;
        for (std::size_t i = 0; i < caption.size(); ++i) {
            if (place && i == *place)
                text += '&';
            text += caption[i];
            if (caption[i] == '&')
                text += '&';
        }
        keyed.push_back(std::move(text));
    }
    return keyed;
}
