// Saturating deposits: the 2 x 2 block, its run, the soft 3 x 3 dot, the cross
// and the four-wide bar.

#include <cassert>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <span>

#include "deposits.h"
#include "pixel_math.h"

namespace raster {

namespace {

inline void Add(std::uint8_t& pixel, std::uint8_t v)
{
    pixel = detail::SaturatingAdd(pixel, v);
}

}  // namespace

void AddDot2x2(RowTable rows, std::int32_t x, std::int32_t y, std::uint16_t value)
{
    assert(rows != nullptr && x >= 0 && y >= 0);
    const std::uint8_t v = detail::LowByte(value);
    const std::ptrdiff_t stride = detail::Stride(rows);
    std::uint8_t* p = detail::PixelAt(rows, x, y);
    Add(p[0], v);
    Add(p[1], v);
    Add(p[stride], v);
    Add(p[stride + 1], v);
}

void AddDots2x2(RowTable rows, std::span<const std::int32_t> ys, std::int32_t x, std::uint16_t value)
{
    if (ys.empty())
        return;
    assert(rows != nullptr && x >= 0);
    const std::uint8_t v = detail::LowByte(value);
    const std::ptrdiff_t stride = detail::Stride(rows);
    // The even blocks, then the odd ones: blocks of one pass lie two columns apart
    // and share no pixel, so no load waits on the store of the block before it. The
    // order does not change a pixel: n additions of v, each stopping at 255, give
    // min(p + n v, 255) in any order.
    const std::uint32_t added = detail::RepeatByte(v);
    for (std::size_t start = 0; start < 2; ++start) {
        for (std::size_t k = start; k < ys.size(); k += 2) {
            std::uint8_t* p = detail::PixelAt(rows, x + static_cast<std::int32_t>(k), ys[k]);
            std::uint16_t rowY;  // the block's two pixels of row ys[k], then of the row after
            std::uint16_t rowY1;
            std::memcpy(&rowY, p, 2);
            std::memcpy(&rowY1, p + stride, 2);
            const std::uint32_t sum = detail::SaturatingAddBytes(rowY | (std::uint32_t{rowY1} << 16), added);
            rowY = static_cast<std::uint16_t>(sum);
            rowY1 = static_cast<std::uint16_t>(sum >> 16);
            std::memcpy(p, &rowY, 2);
            std::memcpy(p + stride, &rowY1, 2);
        }
    }
}

void AddSoftDot3x3(RowTable rows, std::int32_t x, std::int32_t y, std::uint16_t value)
{
    assert(rows != nullptr && x >= 0 && y >= 1);
    const std::uint8_t v = detail::LowByte(value);
    const std::uint8_t edge = v / 2;
    const std::uint8_t corner = v / 4;
    const std::ptrdiff_t stride = detail::Stride(rows);
    std::uint8_t* below = detail::PixelAt(rows, x, y - 1);  // lowest row of the footprint
    std::uint8_t* middle = below + stride;
    std::uint8_t* above = middle + stride;
    Add(middle[1], v);
    Add(below[1], edge);
    Add(middle[0], edge);
    Add(middle[2], edge);
    Add(above[1], edge);
    Add(below[0], corner);
    Add(below[2], corner);
    Add(above[0], corner);
    Add(above[2], corner);
}

void AddCross(RowTable rows, std::int32_t x, std::int32_t y, std::uint16_t value)
{
    const std::uint8_t v = detail::LowByte(value);
    const std::ptrdiff_t stride = detail::Stride(rows);
    std::uint8_t* const below = detail::PixelAt(rows, x, y - 1);
    std::uint8_t* const centre = below + stride;
    std::uint8_t* const above = centre + stride;
    for (std::uint8_t* pixel : {below, centre - 1, centre, centre + 1, above})
        *pixel = detail::SaturatingAdd(*pixel, v);
}

void AddVBar4(RowTable rows, std::int32_t x, std::int32_t y1, std::int32_t y2, std::uint16_t value)
{
    const std::uint8_t v = detail::LowByte(value);
    for (std::int32_t r = y2; r >= y1; --r) {
        std::uint8_t* const run = detail::PixelAt(rows, x, r);
        for (int k = 0; k < 4; ++k)
            run[k] = detail::SaturatingAdd(run[k], v);
    }
}

}  // namespace raster
