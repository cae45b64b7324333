// Patterned and shaded lines.

#include "pattern_lines.h"

#include <algorithm>
#include <cstddef>
#include <cstdlib>
#include <utility>

#include "pixel_math.h"

namespace raster {

namespace {

// Visits n + 1 positions `step` bytes apart from `first`, rotating the pattern
// once per position and writing `colour` where the bit leaving bit 0 is 1. The
// word is kept in a register during the walk (pixel stores could otherwise alias
// it) and stored back once; no other thread may watch it meanwhile.
void PatternRun(std::uint8_t* first, std::ptrdiff_t step, std::ptrdiff_t n, std::uint8_t colour,
                LinePattern* pattern)
{
    LinePattern word = *pattern;
    for (std::ptrdiff_t k = 0; k <= n; ++k)
        if (detail::RotatePattern(word))
            first[k * step] = colour;
    *pattern = word;
}

}  // namespace

void HLinePattern(RowTable rows, std::int32_t x1, std::int32_t y, std::int32_t x2, std::uint16_t colour,
                  LinePattern* pattern)
{
    const std::int32_t x0 = std::min(x1, x2);
    PatternRun(detail::PixelAt(rows, x0, y), 1, std::abs(x2 - x1), detail::LowByte(colour), pattern);
}

void VLinePattern(RowTable rows, std::int32_t x, std::int32_t y1, std::int32_t y2, std::uint16_t colour,
                  LinePattern* pattern)
{
    const std::int32_t y0 = std::min(y1, y2);
    PatternRun(detail::PixelAt(rows, x, y0), detail::Stride(rows), std::abs(y2 - y1), detail::LowByte(colour),
               pattern);
}

void HLineShade(RowTable rows, std::int32_t x1, std::int32_t y, std::int32_t x2, std::uint16_t c1,
                std::uint16_t c2)
{
    if (c1 > c2) {
        std::swap(c1, c2);
        std::swap(x1, x2);
    }
    if (x1 == x2)
        return;
    const std::int32_t direction = x2 > x1 ? 1 : -1;
    const auto length = static_cast<std::uint16_t>(std::abs(x2 - x1));

    // 16-bit unsigned 8.8 arithmetic throughout: for values within 0 .. 255 the
    // step is at most 0xFF00 and the accumulator never passes 256 * c2 + 128.
    const auto span = static_cast<std::uint16_t>((c2 - c1) << 8);
    const auto step = static_cast<std::uint16_t>(span / length);
    auto accumulator = static_cast<std::uint16_t>((c1 << 8) + 0x80);

    std::uint8_t* const row = detail::PixelAt(rows, 0, y);
    std::int32_t x = x1;
    for (std::int32_t k = 0; k <= length; ++k) {
        row[x] = static_cast<std::uint8_t>(accumulator >> 8);
        accumulator = static_cast<std::uint16_t>(accumulator + step);
        x += direction;
    }
}

}  // namespace raster
