#pragma once
// A palette whose colours all differ, so that a picture on the screen can be
// read back as palette indices.

#include <cstdint>
#include <string>

namespace test_support {

// The 1,024 bytes of a palette file: entry i is (i, 255 - i, 90), one zero byte
// after each entry.
inline std::string DistinctPalette()
{
    std::string bytes;
    for (int i = 0; i < 256; ++i)
        bytes += {static_cast<char>(i), static_cast<char>(255 - i), char{90}, '\0'};
    return bytes;
}

// Entry `index` of that palette as start-up sets it and the screen shows it,
// as opaque 0xFFRRGGBB: start-up makes entry 1 dark green, (0, 128, 0), which
// differs from every other entry.
constexpr std::uint32_t DistinctColour(int index)
{
    const auto i = static_cast<std::uint32_t>(index);
    return index == 1 ? 0xFF008000u : 0xFF000000u | i << 16 | (255u - i) << 8 | 90u;
}

// The entry shown in colour rgb (alpha ignored); -1 for a colour of no entry.
constexpr int DistinctIndex(std::uint32_t rgb)
{
    const std::uint32_t r = rgb >> 16 & 0xFFu, g = rgb >> 8 & 0xFFu, b = rgb & 0xFFu;
    if (r == 0 && g == 128 && b == 0)
        return 1;
    if (b == 90 && g == 255 - r && r != 1)
        return static_cast<int>(r);
    return -1;
}

}  // namespace test_support
