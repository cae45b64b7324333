#pragma once
// Solid lines and the grid.

#include <cstdint>
#include <vector>

#include "types.h"

namespace raster {

// Row y, columns min(x1, x2) .. max(x1, x2) set to the colour's low byte: one
// memset of |x2 - x1| + 1 bytes.
void HLine(RowTable rows, std::int32_t x1, std::int32_t y, std::int32_t x2, std::uint16_t colour);

// Column x, rows min(y1, y2) .. max(y1, y2) set to the colour's low byte, from the
// lowest row upward in table order: only that row is looked up, the rows above are
// reached by adding the stride (entry 1 - entry 0, which may be negative).
// Precondition: two table entries, unless y1 == y2.
void VLine(RowTable rows, std::int32_t x, std::int32_t y1, std::int32_t y2, std::uint16_t colour);

// hcount horizontal lines across the full width (bottom up), then vcount vertical
// lines across the full height (left to right). Positions along a size s with count
// c: step = (s - 1) / (c - 1) rounded once to float; a = 0, then a = float(a + step)
// while s > a; each line at a + 1/2 (added exactly) truncated. The float rounding
// is deliberate: (400, 600, 15, 9) puts its eighth column at 299, not 300.
// Outside the intended counts (c >= 2, every position inside): a height or width
// below 1 draws nothing; a count below 2 draws no line in that direction; a
// position equal to the size is skipped; when the accumulator stops growing (step 0, or far below
// one unit) the walk ends, the remaining positions being repeats. Cost: one float
// addition per line, no floating point per pixel; the horizontal lines are memsets,
// the vertical ones one walk up the rows that reads each row at the line columns and
// writes only the pixels that do not hold the colour yet (so a grid drawn again over
// itself only reads). Only row 0 is looked up; the rows above are reached through
// the stride.
void DrawGrid(RowTable rows, std::int32_t height, std::int32_t width, std::int32_t vcount,
              std::int32_t hcount, std::uint16_t colour);

// The positions at which DrawGrid draws the lines of one direction, in increasing
// order, each once: rows for (height, hcount), columns for (width, vcount). Empty
// where DrawGrid draws no line in that direction. Cost: one float addition per line.
std::vector<std::int32_t> GridLinePositions(std::int32_t size, std::int32_t count);

}  // namespace raster
