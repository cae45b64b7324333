#pragma once
// Patterned (dashed) and shaded lines. Ends are inclusive and may come in either
// order; only the low byte of a colour or value is written; nothing is clipped,
// so every pixel of the line must lie inside the picture.

#include <cstdint>

#include "types.h"

namespace raster {

// Dashed line along row y over columns min(x1, x2) .. max(x1, x2), walked left to
// right. Each position rotates *pattern right by one bit and is written with the
// colour when the bit leaving bit 0 was 1, so the k-th position (from the left)
// is drawn when bit k mod 16 of the incoming word is set. On return *pattern
// stands rotated by the number of positions, and a following call continues the
// dashes. Cost: one rotation per position.
void HLinePattern(RowTable rows, std::int32_t x1, std::int32_t y, std::int32_t x2, std::uint16_t colour,
                  LinePattern* pattern);

// Dashed line along column x over rows min(y1, y2) .. max(y1, y2), walked upward
// from the lower row by adding the stride (only that row's entry is looked up;
// the table needs two entries). Pattern rule as for HLinePattern: the first bit
// falls on the lowest row.
void VLinePattern(RowTable rows, std::int32_t x, std::int32_t y1, std::int32_t y2, std::uint16_t colour,
                  LinePattern* pattern);

// Row y from column x1, valued c1, to column x2, valued about c2, ramped in 8.8
// fixed point with 16-bit unsigned arithmetic. The walk starts at the end with
// the lower value (values compared unsigned); with q = floor(256 * (high - low) /
// |x2 - x1|), the pixel k steps from that end holds low + floor((128 + k * q) / 256),
// so the far end may fall short of the higher value on long lines. Ends in the
// same column write nothing. Preconditions: c1, c2 in 0 .. 255 and
// |x2 - x1| < 65536. Cost: one division per line, one addition per pixel.
void HLineShade(RowTable rows, std::int32_t x1, std::int32_t y, std::int32_t x2, std::uint16_t c1,
                std::uint16_t c2);

}  // namespace raster
