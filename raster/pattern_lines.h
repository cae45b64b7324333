#pragma once
// Patterned (dashed) and shaded lines.

#include <cstdint>

#include "types.h"

namespace raster {

void HLinePattern(RowTable rows, std::int32_t x1, std::int32_t y, std::int32_t x2, std::uint16_t colour,
                  LinePattern* pattern);
void VLinePattern(RowTable rows, std::int32_t x, std::int32_t y1, std::int32_t y2, std::uint16_t colour,
                  LinePattern* pattern);
void HLineShade(RowTable rows, std::int32_t x1, std::int32_t y, std::int32_t x2, std::uint16_t c1,
                std::uint16_t c2);

}  // namespace raster
