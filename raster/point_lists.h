#pragma once
// Point lists and patterned polylines. Every pixel's row is looked up in the table.

#include <cstdint>

#include "types.h"

namespace raster {

void PlotColumns(RowTable rows, const std::int32_t* rowList, std::int32_t x, std::int32_t n, std::uint16_t colour);
void PlotPoints(RowTable rows, const PointRec* const* points, std::int32_t n, std::uint16_t colour);
void PlotPointsColored(RowTable rows, const ColorPointRec* const* points, std::int32_t n);
void PolylinePattern(RowTable rows, const PointRec* const* points, std::int32_t n, std::uint16_t colour,
                     LinePattern* pattern, PatternCarry* carry);
void PolylinePatternStep(RowTable rows, const PointRec* const* points, std::int32_t n, std::uint16_t colour,
                         LinePattern* pattern, PatternCarry* carry, std::uint16_t step);
std::int32_t CountPatternSteps(const PointRec* const* points, std::int32_t n);

}  // namespace raster
