#pragma once
// The readout's line: what the picture shows at one of its pixels, in the
// units of the values drawn.
//
// Pixel (column j, row y): j = 0 .. 599 from the left, y = 0 .. 399 a row-table
// row (0 at the bottom). Row y shows the values v whose row is y by the drawing
// rule (sweep_mapping.h): w = -0.5 + 2 (v - lo) / (hi - lo), y = 100 +
// floor(200 w + 0.5), a band of v one row high. The readout names its centre:
//   w = (y - 100) / 200,   v = lo + (w + 0.5) (hi - lo) / 2
// (where that overflows, v = lo (1 - t) + hi t with t = (w + 0.5) / 2, within [lo, hi]),
// written like the scale's labels (value_text.h): in exponent notation when
// the larger of |lo| and |hi| is 10,000 or more or below 0.001, otherwise in
// fixed notation; with the fewest decimals whose rounding stays within a
// quarter of a row, so that neighbouring rows read differently and the value
// as written lies on row y again.
//
//   "Value +0.250, column 120, intensity 37"
//   "Value +2.00, column 120 (position 40.1 of 201 values), intensity 37"
// The position, given the length N of a sweep read from the user's input, is
// the position p = j (N - 1) / 599 that column j shows (sweep_mapping.h), with
// the fewest decimals (at most 3) that tell neighbouring columns apart.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "app/input/value_range.h"
#include "app/window/time_labels.h"

// The value at the centre of row y (0 .. 399). Precondition: range.lo < range.hi, both finite.
double RowValue(std::int32_t y, const input::ValueRange& range);

// RowValue written as the readout writes it.
std::string RowValueText(std::int32_t y, const input::ValueRange& range);

// What the readout adds with --unit and a sample rate: the unit after the
// value, and the time of the column (time_labels.h) in the time axis's unit
// after it: "Value +0.250 V, time -1.250 ms, column 120, intensity 37".
struct ReadoutUnits {
    std::string unit = {};                         // empty: none
    std::optional<time_axis::TimeBase> time = {};  // nullopt: no time
};

// The readout of pixel (j, y) of intensity `intensity` (0 .. 255); sweepLength:
// the length of the last sweep of the user's input, 0 for none (no position).
std::string ReadoutText(std::int32_t j, std::int32_t y, int intensity, const input::ValueRange& range,
                        std::size_t sweepLength, const ReadoutUnits& units = {});
