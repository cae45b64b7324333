#include "app/input/sweep_mapping.h"

#include <array>
#include <cassert>
#include <cmath>

#include "app/sweep/sweep.h"
#include "raster/raster.h"

namespace input {

namespace {

constexpr std::int32_t kLastColumn = kColumns - 1;
constexpr std::int32_t kTopBlockRow = sweep::kPictureHeight - 2;

// p = j (N - 1) / 599: j (N - 1) is a whole number below 2^53, so only the
// division rounds.
double Position(std::int32_t j, std::size_t length)
{
    return static_cast<double>(static_cast<std::uint64_t>(j) * (length - 1)) / double{kLastColumn};
}

// s[i], or s[i] + f (s[i+1] - s[i]) between two values.
double Interpolate(std::span<const double> s, std::size_t i, double f)
{
    return f == 0.0 ? s[i] : s[i] + f * (s[i + 1] - s[i]);
}

}  // namespace

double SweepPosition(std::int32_t j, std::size_t length)
{
    assert(length >= 1 && j >= 0 && j <= kLastColumn);
    return Position(j, length);
}

double ColumnValue(std::span<const double> s, std::int32_t j)
{
    assert(!s.empty() && j >= 0 && j <= kLastColumn);
    const double p = Position(j, s.size());
    const double i = std::floor(p);
    return Interpolate(s, static_cast<std::size_t>(i), p - i);
}

std::int32_t SampleRow(double v, const ValueRange& range)
{
    if (!std::isfinite(v))
        return kNotDrawn;
    const double w = -0.5 + 2.0 * (v - range.lo) / (range.hi - range.lo);
    const double above = std::floor(200.0 * w + 0.5);  // rows above row 100
    // Compared as a double: far off the picture it does not fit an integer, and
    // a NaN (an infinite range) compares false.
    if (!(above >= -100.0 && above <= kTopBlockRow - 100.0))
        return kNotDrawn;
    return 100 + static_cast<std::int32_t>(above);
}

void SweepMapper::Map(std::span<const double> s, SampleRows rows)
{
    assert(!s.empty());
    if (s.size() != length_) {
        length_ = s.size();
        positions_.resize(kColumns);
        for (std::int32_t j = 0; j < kColumns; ++j) {
            const double p = Position(j, length_);
            const double i = std::floor(p);
            positions_[j] = ColumnPosition{static_cast<std::uint32_t>(i), p - i};
        }
    }
    for (std::int32_t j = 0; j < kColumns; ++j)
        rows[j] = SampleRow(Interpolate(s, positions_[j].i, positions_[j].f), range_);
}

void DepositSweep(raster::RowTable picture, std::span<const std::int32_t, kColumns> rows)
{
    // Runs of drawn samples as runs of blocks; the last column on its own.
    std::int32_t j = 0;
    while (j < kLastColumn) {
        if (rows[j] == kNotDrawn) {
            ++j;
            continue;
        }
        std::int32_t end = j + 1;
        while (end < kLastColumn && rows[end] != kNotDrawn)
            ++end;
        raster::AddDots2x2(picture, rows.subspan(j, end - j), j, sweep::kSampleValue);
        j = end;
    }
    if (rows[kLastColumn] != kNotDrawn) {
        raster::AddPixel(picture, kLastColumn, rows[kLastColumn], sweep::kSampleValue);
        raster::AddPixel(picture, kLastColumn, rows[kLastColumn] + 1, sweep::kSampleValue);
    }
}

void DrawSweep(raster::RowTable picture, SweepMapper& mapper, std::span<const double> s,
               std::int32_t& sweepCount)
{
    std::array<std::int32_t, kColumns> rows;
    mapper.Map(s, rows);
    DepositSweep(picture, rows);
    sweep::FinishSweep(picture, sweepCount);
}

}  // namespace input
