#pragma once
// Intensity accumulation and decay. Additions stop at 255, subtractions at 0.

#include <cstdint>
#include <span>

#include "types.h"

namespace raster {

// Whole-picture routines: the picture is one run of height * width bytes from
// entry 0 (stride == width, entry 0 at the lowest address); only entry 0 is read.
// Height or width 0 or negative: nothing happens. Cost: one vectorised pass over
// the run, about as long as memset over it where AVX2 or AVX-512 is available.

// Every pixel loses the low byte of amount, stopping at 0.
void Fade(RowTable rows, std::int32_t height, std::int32_t width, std::int32_t amount);
// Every pixel steps down by one within its band of 32; a pixel on a band floor becomes 0.
void DecayMask31(RowTable rows, std::int32_t height, std::int32_t width);
// The same with bands of 64.
void DecayMask63(RowTable rows, std::int32_t height, std::int32_t width);

// Adds the value to columns x .. x+1 of rows y .. y+1: (x, y), (x+1, y), (x, y+1),
// (x+1, y+1). Row y is looked up, row y+1 reached through the stride.
void AddDot2x2(RowTable rows, std::int32_t x, std::int32_t y, std::uint16_t value);
// The blocks of AddDot2x2 at consecutive columns: block k at columns x+k .. x+k+1,
// rows ys[k] .. ys[k]+1, for k = 0 .. ys.size()-1; the same pixels as those calls in
// that order. Only row ys[k] of each block is looked up; the stride is read once.
// Cost: 256 steps to tabulate the saturating sum, then per block four pixel loads,
// four table loads and four stores.
void AddDots2x2(RowTable rows, std::span<const std::int32_t> ys, std::int32_t x, std::uint16_t value);
// Centre (x+1, y) gains v, its edge neighbours v/2, its corners v/4.
// Footprint: columns x .. x+2, rows y-1 .. y+1; row y-1 is looked up, the rows
// above reached through the stride.
void AddSoftDot3x3(RowTable rows, std::int32_t x, std::int32_t y, std::uint16_t value);
void AddPixel(RowTable rows, std::int32_t x, std::int32_t y, std::uint16_t value);
void IncPixel(RowTable rows, std::int32_t x, std::int32_t y);
void DecPixel(RowTable rows, std::int32_t x, std::int32_t y);
// Pixel (x, y), widened without sign: 0 .. 255.
std::int32_t GetPixel(RowTable rows, std::int32_t x, std::int32_t y);

}  // namespace raster
