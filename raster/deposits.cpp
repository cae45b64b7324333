// Saturating deposits and single-pixel intensity operations.

#include <cassert>
#include <cstddef>
#include <array>
#include <cstdint>
#include <span>

#include "intensity.h"
#include "surface.h"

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
    // The saturating sum for every pixel value, made once per call (256 entries, on
    // the stack): each pixel then costs a load, a table load and a store.
    std::array<std::uint8_t, 256> added;
    for (unsigned p = 0; p < added.size(); ++p)
        added[p] = detail::SaturatingAdd(static_cast<std::uint8_t>(p), v);
    for (std::size_t k = 0; k < ys.size(); ++k) {
        std::uint8_t* p = detail::PixelAt(rows, x + static_cast<std::int32_t>(k), ys[k]);
        p[0] = added[p[0]];
        p[1] = added[p[1]];
        p[stride] = added[p[stride]];
        p[stride + 1] = added[p[stride + 1]];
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

void AddPixel(RowTable rows, std::int32_t x, std::int32_t y, std::uint16_t value)
{
    Add(*detail::PixelAt(rows, x, y), detail::LowByte(value));
}

void IncPixel(RowTable rows, std::int32_t x, std::int32_t y)
{
    Add(*detail::PixelAt(rows, x, y), 1);
}

void DecPixel(RowTable rows, std::int32_t x, std::int32_t y)
{
    std::uint8_t& pixel = *detail::PixelAt(rows, x, y);
    pixel = detail::SaturatingSub(pixel, 1);
}

std::int32_t GetPixel(RowTable rows, std::int32_t x, std::int32_t y)
{
    return *detail::PixelAt(rows, x, y);
}

}  // namespace raster
