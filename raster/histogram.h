#pragma once
// Histogram counters: saturating byte counters in the picture's pixel run.
//
// The run is the one of the whole-picture routines: the bytes from the address in
// entry 0 of the table upward; no other entry is read. Keys are n consecutive
// 16-bit unsigned values (key i is keys[i]); the counter of key k is byte x + k of
// the run. The keys are walked from position n-1 down to 0, and a counter that k
// positions select changes k times. v is the low byte of the value argument.
// The caller keeps every selected counter inside the run; n <= 0 does nothing.
// Cost: one pass over the keys, one read-modify-write per key, no allocation.

#include <cstdint>

#include "types.h"

namespace raster {

// Counter + 1, stopping at 255.
void HistInc(RowTable rows, const std::uint16_t* keys, std::int32_t x, std::int32_t n);
// Counter - 1, stopping at 0.
void HistDec(RowTable rows, const std::uint16_t* keys, std::int32_t x, std::int32_t n);
// Counter + v, stopping at 255.
void HistAdd(RowTable rows, const std::uint16_t* keys, std::int32_t x, std::int32_t n, std::uint16_t value);
// Counter - v, stopping at 0.
void HistSub(RowTable rows, const std::uint16_t* keys, std::int32_t x, std::int32_t n, std::uint16_t value);

}  // namespace raster
