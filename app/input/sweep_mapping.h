#pragma once
// Where the values of a sweep read from the user's input land in the picture:
// 600 columns, one sample each, and the row of the sample's 2 x 2 block.
//
// A sweep of N >= 1 values s[0 .. N-1], every operation in double and rounded
// on its own (no fused multiply-add, no reassociation):
//   column j = 0 .. 599 shows position p = j (N - 1) / 599 (p = 0 for N = 1);
//   i = floor(p), f = p - i;  v = s[i] when f = 0, else s[i] + f (s[i+1] - s[i]);
//   w = -0.5 + 2.0 (v - lo) / (hi - lo), left to right as written;
//   row y = 100 + floor(200 w + 0.5).
// A sample is drawn when v is finite and 0 <= y <= 398 (rows y and y + 1
// exist); otherwise it is left out. With the default range (-0.5 .. 1.5) a
// value v lies on the same row as the scale's tick of v.

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "app/input/value_range.h"
#include "app/sweep/fade_rule.h"
#include "app/sweep/sweep_grid.h"
#include "raster/types.h"

namespace input {

inline constexpr std::int32_t kColumns = 600;
// The row of a sample that is not drawn.
inline constexpr std::int32_t kNotDrawn = -1;

using SampleRows = std::span<std::int32_t, kColumns>;

// The position p that column j (0 .. 599) shows of a sweep of `length` >= 1 values.
double SweepPosition(std::int32_t j, std::size_t length);

// The value that column j (0 .. 599) shows of the sweep s (at least one value).
double ColumnValue(std::span<const double> s, std::int32_t j);

// The row of the block of a sample of value v, or kNotDrawn.
std::int32_t SampleRow(double v, const ValueRange& range);

// The rows of the 600 samples of sweeps, column by column. Keeps each column's
// i and f for the last sweep length, so that sweeps of one length divide only
// once per sample. Cost: O(600) per sweep, O(600) more when the length changes.
class SweepMapper {
public:
    explicit SweepMapper(const ValueRange& range) : range_(range) {}

    // Precondition: s holds at least one value.
    void Map(std::span<const double> s, SampleRows rows);

private:
    struct ColumnPosition {
        std::uint32_t i;  // floor(p)
        double f;         // p - i
    };
    ValueRange range_;
    std::size_t length_ = 0;  // the sweep length that positions_ is for
    std::vector<ColumnPosition> positions_;
};

// Adds 8 to the 2 x 2 block of every drawn sample: column j at rows rows[j] and
// rows[j] + 1; the block of column 599 is clipped to that column.
void DepositSweep(raster::RowTable picture, std::span<const std::int32_t, kColumns> rows);

// One whole sweep of the input into the 600 x 400 picture: its samples, then,
// as for the program's own sweeps, the count, the fade that `fade` asks for and
// the grid (sweep::FinishSweep).
void DrawSweep(raster::RowTable picture, SweepMapper& mapper, std::span<const double> s,
               std::int32_t& sweepCount, const sweep::FadeRule& fade);
// The same picture, the grid kept by `grid` (app/sweep/sweep_grid.h): what a
// loop of sweeps over one picture calls.
void DrawSweep(raster::RowTable picture, SweepMapper& mapper, std::span<const double> s,
               std::int32_t& sweepCount, const sweep::FadeRule& fade, sweep::GridKeeper& grid);

}  // namespace input
