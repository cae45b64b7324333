#pragma once
// Single-pixel read-modify-write operations and two saturating deposits.
//
// v is the low byte of the value or limit argument; arithmetic is unsigned and
// 8 bits wide. Nothing is clipped: the caller keeps every touched pixel inside
// the picture. Each single-pixel operation is one table lookup (entry y, plus x)
// and one read-modify-write of that byte.

#include <cstdint>

#include "types.h"

namespace raster {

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

// Adds v, saturating at 255, to (x, y-1), (x-1, y), (x, y), (x+1, y), (x, y+1) in
// that order. Looks up row y-1 only and reaches the rows above through the stride.
// Footprint: columns x-1 .. x+1, rows y-1 .. y+1 (no diagonals); the table has at
// least two entries.
void AddCross(RowTable rows, std::int32_t x, std::int32_t y, std::uint16_t value);
// Adds v, saturating at 255, to columns x .. x+3 of every row from y2 down to y1,
// looking up each row in the table (the stride is not used). y1 is the lower row;
// y1 > y2 draws nothing. Cost: one lookup and four additions per row.
void AddVBar4(RowTable rows, std::int32_t x, std::int32_t y1, std::int32_t y2, std::uint16_t value);

}  // namespace raster
