#pragma once
// Histogram counters: saturating byte counters in the picture's pixel run.

#include <cstdint>

#include "types.h"

namespace raster {

void HistInc(RowTable rows, const std::uint16_t* keys, std::int32_t x, std::int32_t n);
void HistDec(RowTable rows, const std::uint16_t* keys, std::int32_t x, std::int32_t n);
void HistAdd(RowTable rows, const std::uint16_t* keys, std::int32_t x, std::int32_t n, std::uint16_t value);
void HistSub(RowTable rows, const std::uint16_t* keys, std::int32_t x, std::int32_t n, std::uint16_t value);

}  // namespace raster
