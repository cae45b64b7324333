// Single-pixel operations: one lookup and one read-modify-write each.

#include "pixels.h"

#include <cstddef>

#include "pixel_math.h"

namespace raster {
namespace {

using detail::LowByte;
using detail::PixelAt;
using detail::SaturatingAdd;
using detail::SaturatingSub;

// Replaces pixel (x, y) with op(pixel): one lookup, one read-modify-write.
template <typename Op>
void ApplyToPixel(RowTable rows, std::int32_t x, std::int32_t y, Op op)
{
    std::uint8_t* const pixel = PixelAt(rows, x, y);
    *pixel = op(*pixel);
}

}  // namespace

void AddPixel(RowTable rows, std::int32_t x, std::int32_t y, std::uint16_t value)
{
    // Only the low byte is added, so a value of 256 leaves the pixel as it was.
    const std::uint8_t v = LowByte(value);
    ApplyToPixel(rows, x, y, [v](std::uint8_t p) { return SaturatingAdd(p, v); });
}

void IncPixel(RowTable rows, std::int32_t x, std::int32_t y)
{
    // The saturating add keeps 255 at 255; a plain increment of the byte would wrap it to 0.
    ApplyToPixel(rows, x, y, [](std::uint8_t p) { return SaturatingAdd(p, 1); });
}

void DecPixel(RowTable rows, std::int32_t x, std::int32_t y)
{
    // 0 stays 0 here instead of wrapping to 255.
    ApplyToPixel(rows, x, y, [](std::uint8_t p) { return SaturatingSub(p, 1); });
}

std::int32_t GetPixel(RowTable rows, std::int32_t x, std::int32_t y)
{
    return *PixelAt(rows, x, y);
}

void SubPixel(RowTable rows, std::int32_t x, std::int32_t y, std::uint16_t value)
{
    const std::uint8_t v = LowByte(value);
    ApplyToPixel(rows, x, y, [v](std::uint8_t p) { return SaturatingSub(p, v); });
}

void XorPixel(RowTable rows, std::int32_t x, std::int32_t y, std::uint16_t value)
{
    const std::uint8_t v = LowByte(value);
    // Applying the same value twice restores the pixel: 200 with 15 gives 199, and 199 with 15
    // gives 200.
    ApplyToPixel(rows, x, y, [v](std::uint8_t p) { return static_cast<std::uint8_t>(p ^ v); });
}

void NegPixel(RowTable rows, std::int32_t x, std::int32_t y)
{
    // Negating twice restores the pixel too: 200 becomes 56, and 256 - 56 is 200.
    ApplyToPixel(rows, x, y, [](std::uint8_t p) { return LowByte(256u - p); });
}

void MapPixel(RowTable rows, std::int32_t x, std::int32_t y, const std::uint8_t* table)
{
    // p is a byte, so the index stays within 0 .. 255 without a check.
    ApplyToPixel(rows, x, y, [table](std::uint8_t p) { return table[p]; });
}

void HalvePixel(RowTable rows, std::int32_t x, std::int32_t y, std::uint16_t limit)
{
    const std::uint8_t v = LowByte(limit);
    ApplyToPixel(rows, x, y, [v](std::uint8_t p) {
        const std::uint8_t half = p >> 1;
        // Half of a byte is at most 127, so a limit of 128 or more always sets the pixel to the
        // limit, while limit 0 leaves plain halving.
        return half >= v ? half : v;
    });
}

void DoublePixel(RowTable rows, std::int32_t x, std::int32_t y, std::uint16_t limit)
{
    const std::uint8_t v = LowByte(limit);
    ApplyToPixel(rows, x, y, [v](std::uint8_t p) {
        const unsigned twice = 2u * p;  // up to 510: no wrap-around
        // The cast loses nothing, since twice is at most v on that branch; limit 0 clears the
        // pixel.
        return twice <= v ? static_cast<std::uint8_t>(twice) : v;
    });
}

}  // namespace raster
