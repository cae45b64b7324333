/*
 * Changes picture bytes in place: each routine finds a pixel through the row table, computes a new
 * byte from the old one and stores it at the same address. The single-pixel routines pass a small
 * function to ApplyToPixel, while AddCross and AddVBar4 repeat a saturating add over several
 * pixels. No state is kept between calls, and coordinates are used unchecked.
 */
#include "pixel_ops.h"

#include <cstddef>
#include <initializer_list>

#include "surface.h"

namespace raster {
namespace {

using detail::LowByte;
using detail::PixelAt;
using detail::SaturatingAdd;

// Replaces pixel (x, y) with op(pixel): one lookup, one read-modify-write.
template <typename Op>
void ApplyToPixel(RowTable rows, std::int32_t x, std::int32_t y, Op op)
{
    std::uint8_t* const pixel = PixelAt(rows, x, y);
    *pixel = op(*pixel);
}

}  // namespace

void SubPixel(RowTable rows, std::int32_t x, std::int32_t y, std::uint16_t value)
{
    const std::uint8_t v = LowByte(value);
    ApplyToPixel(rows, x, y, [v](std::uint8_t p) { return detail::SaturatingSub(p, v); });
}

void XorPixel(RowTable rows, std::int32_t x, std::int32_t y, std::uint16_t value)
{
    const std::uint8_t v = LowByte(value);
    ApplyToPixel(rows, x, y, [v](std::uint8_t p) { return static_cast<std::uint8_t>(p ^ v); });
}

void NegPixel(RowTable rows, std::int32_t x, std::int32_t y)
{
    // Subtracting from 256 in unsigned int needs no special case for 0: it gives 256, whose low
    // byte is 0 again.
    ApplyToPixel(rows, x, y, [](std::uint8_t p) { return LowByte(256u - p); });
}

void MapPixel(RowTable rows, std::int32_t x, std::int32_t y, const std::uint8_t* table)
{
    ApplyToPixel(rows, x, y, [table](std::uint8_t p) { return table[p]; });
}

void HalvePixel(RowTable rows, std::int32_t x, std::int32_t y, std::uint16_t limit)
{
    const std::uint8_t v = LowByte(limit);
    ApplyToPixel(rows, x, y, [v](std::uint8_t p) {
        const std::uint8_t half = p >> 1;
        return half >= v ? half : v;
    });
}

void DoublePixel(RowTable rows, std::int32_t x, std::int32_t y, std::uint16_t limit)
{
    const std::uint8_t v = LowByte(limit);
    ApplyToPixel(rows, x, y, [v](std::uint8_t p) {
        const unsigned twice = 2u * p;  // up to 510: no wrap-around
        // The test runs on the value before narrowing: for p = 200 and v = 210, 400 exceeds 210
        // and gives 210, where a byte would have wrapped to 144 and passed.
        return twice <= v ? static_cast<std::uint8_t>(twice) : v;
    });
}

void AddCross(RowTable rows, std::int32_t x, std::int32_t y, std::uint16_t value)
{
    const std::uint8_t v = LowByte(value);
    // Taken from entries 0 and 1 whatever y is, so the three rows touched must be spaced like
    // those two.
    const std::ptrdiff_t stride = detail::Stride(rows);
    std::uint8_t* const below = PixelAt(rows, x, y - 1);
    std::uint8_t* const centre = below + stride;
    std::uint8_t* const above = centre + stride;
    for (std::uint8_t* pixel : {below, centre - 1, centre, centre + 1, above})
        *pixel = SaturatingAdd(*pixel, v);
}

void AddVBar4(RowTable rows, std::int32_t x, std::int32_t y1, std::int32_t y2, std::uint16_t value)
{
    const std::uint8_t v = LowByte(value);
    // The counter is signed, so with y1 = 0 the loop ends at r = -1.
    for (std::int32_t r = y2; r >= y1; --r) {
        std::uint8_t* const run = PixelAt(rows, x, r);
        for (int k = 0; k < 4; ++k)
            run[k] = SaturatingAdd(run[k], v);
    }
}

}  // namespace raster
