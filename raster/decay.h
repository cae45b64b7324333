#pragma once
// Whole-picture decay: every pixel of the picture loses intensity at once.
// Subtractions stop at 0.

#include <cstdint>

#include "types.h"

namespace raster {

// The picture is one run of height * width bytes from entry 0 (stride == width,
// entry 0 at the lowest address); only entry 0 is read. Height or width 0 or
// negative: nothing happens. Cost: one vectorised pass over the run, O(height *
// width) bytes read and written; bench/raster compares it with memset.

// Every pixel loses the low byte of amount, stopping at 0.
void Fade(RowTable rows, std::int32_t height, std::int32_t width, std::int32_t amount);
// Every pixel steps down by one within its band of 32; a pixel on a band floor becomes 0.
void DecayMask31(RowTable rows, std::int32_t height, std::int32_t width);
// The same with bands of 64.
void DecayMask63(RowTable rows, std::int32_t height, std::int32_t width);

}  // namespace raster
