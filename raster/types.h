#pragma once
// Shared types of the raster kit.

#include <cstdint>

namespace raster {

// One pointer per pixel row of an 8-bit picture. Entry 0 is the bottom row;
// entry k lies k * stride bytes after entry 0 (the stride is entry 1 - entry 0).
using RowTable = std::uint8_t* const*;

// 16-bit dash pattern owned by the caller. Each visited position rotates it right
// by one bit and is written when the bit leaving bit 0 was 1.
using LinePattern = std::uint16_t;

// Fraction of a pattern position carried between polyline steps, in 1/65536.
using PatternCarry = std::uint16_t;

struct PointRec {
    std::int32_t x, y;
};

struct ColorPointRec {
    std::int32_t x, y, colour;
};

}  // namespace raster
