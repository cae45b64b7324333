#pragma once
// Single-pixel operations: each reads and writes the one byte of pixel (x, y),
// found by one table lookup (entry y, plus x); the stride is not used, so a
// table of any order will do. v is the low byte of the value or limit argument;
// arithmetic is unsigned and 8 bits wide. Nothing is clipped.

#include <cstdint>

#include "types.h"

namespace raster {

// p + v, stopping at 255.
void AddPixel(RowTable rows, std::int32_t x, std::int32_t y, std::uint16_t value);
// p + 1, stopping at 255.
void IncPixel(RowTable rows, std::int32_t x, std::int32_t y);
// p - 1, stopping at 0.
void DecPixel(RowTable rows, std::int32_t x, std::int32_t y);
// Pixel (x, y), widened without sign: 0 .. 255. Writes nothing.
std::int32_t GetPixel(RowTable rows, std::int32_t x, std::int32_t y);
// p - v, stopping at 0.
void SubPixel(RowTable rows, std::int32_t x, std::int32_t y, std::uint16_t value);
// p XOR v.
void XorPixel(RowTable rows, std::int32_t x, std::int32_t y, std::uint16_t value);
// Two's-complement negation (256 - p) mod 256, not the complement 255 - p:
// 0 -> 0, 1 -> 255, 128 -> 128, 200 -> 56.
void NegPixel(RowTable rows, std::int32_t x, std::int32_t y);
// p -> table[p]. The table holds at least 256 bytes and is only read, once.
void MapPixel(RowTable rows, std::int32_t x, std::int32_t y, const std::uint8_t* table);
// max(p >> 1, v): v is a floor, so a dim pixel may end brighter (15, limit 10 -> 10).
void HalvePixel(RowTable rows, std::int32_t x, std::int32_t y, std::uint16_t limit);
// min(2p, v) with 2p taken without wrap-around: p >= 128 gives v.
void DoublePixel(RowTable rows, std::int32_t x, std::int32_t y, std::uint16_t limit);

}  // namespace raster
