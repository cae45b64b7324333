#pragma once
// Point lists and patterned polylines.
//
// The list comes right after the row table. Every pixel's row is looked up in the
// table (the stride is never used), so the table need not be evenly spaced. Only
// the low byte of a colour is written. Nothing is clipped: every listed point, and
// every listed row at its column, lies inside the picture. Lists with n <= 0 do
// nothing. One pass over the list, one table lookup per pixel written.

#include <cstdint>

#include "types.h"

namespace raster {

// Writes the colour at (x + i, rowList[i]) for i = 0 .. n-1, left to right.
void PlotColumns(RowTable rows, const std::int32_t* rowList, std::int32_t x, std::int32_t n,
                 std::uint16_t colour);
// Writes the colour at every point, walking from entry n-1 down to entry 0: where
// two entries name the same pixel, entry 0 is written last.
void PlotPoints(RowTable rows, const PointRec* const* points, std::int32_t n, std::uint16_t colour);
// As PlotPoints, each point in the low byte of its own record's colour.
void PlotPointsColored(RowTable rows, const ColorPointRec* const* points, std::int32_t n);

// Diagonal correction of the polylines: a step whose ends differ in both x and y
// adds 27146 = round((sqrt 2 - 1) * 65536) to the carry (mod 65536); when that
// addition carries out, the pattern rotates once more and nothing is written, so
// dashes keep about their length along 8-connected diagonals.

// Draws the chain points[0 .. n-1] through the pattern: each point rotates the
// pattern right once and is written when the bit leaving bit 0 was 1; then the
// step to the next point applies the diagonal correction. The step from the last
// point to the next call's first point is never examined. Works on copies of
// *pattern and *carry and stores both once, on return.
void PolylinePattern(RowTable rows, const PointRec* const* points, std::int32_t n, std::uint16_t colour,
                     LinePattern* pattern, PatternCarry* carry);
// As PolylinePattern, except that each point first adds `step` to the carry and
// rotates (writing if the bit that left was 1) only when that addition carries
// out or bit 0 of the pattern is 1. So on a straight chain a 1 covers one point
// and a 0 about 65536 / step points; with step 0 a 0 bit is never passed.
void PolylinePatternStep(RowTable rows, const PointRec* const* points, std::int32_t n, std::uint16_t colour,
                         LinePattern* pattern, PatternCarry* carry, std::uint16_t step);
// The chain's length in pattern positions: (n - 1) + floor((32768 + 27146 * D) / 65536)
// with D the number of diagonal steps, i.e. straight steps count 1 and diagonal
// steps 1 + 27146/65536, rounded half up. n < 2 gives 0.
std::int32_t CountPatternSteps(const PointRec* const* points, std::int32_t n);

}  // namespace raster
