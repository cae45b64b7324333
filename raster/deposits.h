#pragma once
// Deposits: fixed footprints whose pixels gain a value, stopping at 255. v is the
// low byte of the value argument. Nothing is clipped: the caller keeps the whole
// footprint inside the picture.

#include <cstdint>
#include <span>

#include "types.h"

namespace raster {

// Adds the value to columns x .. x+1 of rows y .. y+1: (x, y), (x+1, y), (x, y+1),
// (x+1, y+1). Row y is looked up, row y+1 reached through the stride.
void AddDot2x2(RowTable rows, std::int32_t x, std::int32_t y, std::uint16_t value);
// The blocks of AddDot2x2 at consecutive columns: block k at columns x+k .. x+k+1,
// rows ys[k] .. ys[k]+1, for k = 0 .. ys.size()-1; the same pixels as those calls in
// that order. The stride is read once. Where the processor has AVX-512 BW, groups
// of 63 blocks whose rows lie close together are worked row by row (the lowest
// row looked up, the others reached through the stride; per row, a masked
// saturating add on the 64 columns); other blocks one by one (row ys[k] looked
// up; two two-pixel loads, one four-byte saturating add and two two-pixel
// stores each). Only the blocks' pixels are read and written.
void AddDots2x2(RowTable rows, std::span<const std::int32_t> ys, std::int32_t x, std::uint16_t value);
// Centre (x+1, y) gains v, its edge neighbours v/2, its corners v/4.
// Footprint: columns x .. x+2, rows y-1 .. y+1; row y-1 is looked up, the rows
// above reached through the stride.
void AddSoftDot3x3(RowTable rows, std::int32_t x, std::int32_t y, std::uint16_t value);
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
