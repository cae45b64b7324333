#pragma once
// Inline helpers shared by the kit's routines: pixel addressing, byte
// arithmetic with saturation, and the pattern word's rotation.
// Not part of the public interface; include raster.h for that.

#include <cstddef>
#include <cstdint>

#include "types.h"

namespace raster::detail {

// Signed distance in bytes from the row of entry 0 to the row of entry 1.
// Precondition: the table has at least two entries.
inline std::ptrdiff_t Stride(RowTable rows)
{
    return rows[1] - rows[0];
}

// Address of pixel (x, y): one table lookup, one index.
inline std::uint8_t* PixelAt(RowTable rows, std::int32_t x, std::int32_t y)
{
    return rows[y] + x;
}

// Low byte of a colour or value argument: the only part that counts.
inline std::uint8_t LowByte(std::uint32_t value)
{
    return static_cast<std::uint8_t>(value & 0xFFu);
}

// p + v, stopping at 255.
inline std::uint8_t SaturatingAdd(std::uint8_t p, std::uint8_t v)
{
    const unsigned sum = unsigned{p} + v;
    return static_cast<std::uint8_t>(sum > 255u ? 255u : sum);
}

// p - v, stopping at 0.
inline std::uint8_t SaturatingSub(std::uint8_t p, std::uint8_t v)
{
    return static_cast<std::uint8_t>(p >= v ? p - v : 0);
}

// Rotates a pattern word right by one bit; returns the bit that left bit 0.
inline bool RotatePattern(std::uint16_t& pattern)
{
    const bool bit = (pattern & 1u) != 0;
    pattern = static_cast<std::uint16_t>((pattern >> 1) | (bit ? 0x8000u : 0u));
    return bit;
}

}  // namespace raster::detail
