#pragma once
// Marker stamps: small fixed shapes of one value that overwrite what lies under
// them (the glow's arms only brighten).
//
// Every stamp takes the row table, the anchor (x, y) and the value; only the
// value's low byte is written. Footprints below are listed from the bottom row up
// (row y + k is table entry y + k). A stamp that spans several rows looks up only
// the entry of its bottom row and reaches the rows above by adding the stride
// (entry 1 - entry 0), so the table needs two entries and evenly spaced rows; a
// negative stride works. Nothing is clipped: the whole footprint must lie inside
// the picture, which bounds the anchor as noted with each stamp (W = width,
// H = height). Each stamp is a fixed run of stores with no loop.

#include <array>
#include <cstdint>

#include "types.h"

namespace raster {

// Entry v holds the byte v eight times over. Constant; readable from any thread.
extern const std::array<std::array<std::uint8_t, 8>, 256> FillTable;

// Corner anchor, one pixel: (x, y). Reads no stride, so a one-row table will do.
// x in 0 .. W-1, y in 0 .. H-1.
void PutPixel(RowTable rows, std::int32_t x, std::int32_t y, std::uint16_t value);

// Corner anchor, rows y and y+1, columns x .. x+1. x in 0 .. W-2, y in 0 .. H-2.
void PutDot2x2(RowTable rows, std::int32_t x, std::int32_t y, std::uint16_t value);

// Centred plus sign: (x, y-1); columns x-1 .. x+1 of row y; (x, y+1).
// x in 1 .. W-2, y in 1 .. H-2.
void PutCross(RowTable rows, std::int32_t x, std::int32_t y, std::uint16_t value);

// Centred square, rows y-1 .. y+1, columns x-1 .. x+1. x in 1 .. W-2, y in 1 .. H-2.
void PutDot3x3(RowTable rows, std::int32_t x, std::int32_t y, std::uint16_t value);

// Plus sign anchored left of its centre (x+1, y): the centre gets v; each arm
// (x+1, y-1), (x, y), (x+2, y), (x+1, y+1) becomes max(old, v - 18). For v below
// 18 the arms are left alone rather than wrapped round to 238 + v, which would
// leave a halo brighter than its centre. x in 0 .. W-3, y in 1 .. H-2.
void PutGlowCross(RowTable rows, std::int32_t x, std::int32_t y, std::uint16_t value);

// The table-filled stamps: the fill bytes come from FillTable[value], and each
// row of 2 to 6 pixels is written with one or two multi-byte stores.

// Corner anchor, rows y .. y+3, columns x .. x+3. x in 0 .. W-4, y in 0 .. H-4.
void PutDot4x4(RowTable rows, std::int32_t x, std::int32_t y, std::uint8_t value);

// The 4 x 4 square without its corners: columns x+1 .. x+2 of rows y and y+3,
// columns x .. x+3 of rows y+1 and y+2. x in 0 .. W-4, y in 0 .. H-4.
void PutRound4x4(RowTable rows, std::int32_t x, std::int32_t y, std::uint8_t value);

// The 5 x 5 square without its corners: columns x+1 .. x+3 of rows y and y+4,
// columns x .. x+4 of rows y+1 .. y+3. x in 0 .. W-5, y in 0 .. H-5.
void PutRound5x5(RowTable rows, std::int32_t x, std::int32_t y, std::uint8_t value);

// Corner anchor, rows y .. y+5, columns x .. x+5. x in 0 .. W-6, y in 0 .. H-6.
void PutDot6x6(RowTable rows, std::int32_t x, std::int32_t y, std::uint8_t value);

// A rounded 6 x 6 disc, rows from the bottom: columns x+2 .. x+3, x+1 .. x+4,
// x .. x+5, x .. x+5, x+1 .. x+4, x+2 .. x+3. x in 0 .. W-6, y in 0 .. H-6.
void PutRound6x6(RowTable rows, std::int32_t x, std::int32_t y, std::uint8_t value);

}  // namespace raster
