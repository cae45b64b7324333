#pragma once
// Solid lines and the grid.

#include <cstdint>

#include "types.h"

namespace raster {

// Row y, columns min(x1, x2) .. max(x1, x2) set to the colour's low byte.
void HLine(RowTable rows, std::int32_t x1, std::int32_t y, std::int32_t x2, std::uint16_t colour);

// Column x, rows min(y1, y2) .. max(y1, y2) set to the colour's low byte; rows above
// the lowest are reached through the stride. Precondition: two table entries.
void VLine(RowTable rows, std::int32_t x, std::int32_t y1, std::int32_t y2, std::uint16_t colour);

// hcount horizontal lines across the full width (bottom up), then vcount vertical
// lines across the full height (left to right), at positions accumulated in single
// precision. A count below 2 draws no line in that direction; positions at or
// beyond the size are never drawn.
void DrawGrid(RowTable rows, std::int32_t height, std::int32_t width, std::int32_t vcount,
              std::int32_t hcount, std::uint16_t colour);

}  // namespace raster
