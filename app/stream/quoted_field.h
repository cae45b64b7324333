#pragma once
// A field of the user's input as a message quotes it: between single quotes,
// at most its first kShownBytes bytes (then "..."), with control bytes and bytes
// that are not part of a well-formed UTF-8 character written as \xHH, so that a
// message never carries them raw. Cost: linear in the bytes shown.

#include <cstddef>
#include <string>
#include <string_view>

namespace stream {

inline constexpr std::size_t kShownBytes = 40;

std::string QuotedField(std::string_view field);

}  // namespace stream
