#pragma once
// The sweeps of the persistence display, drawn into a 600 x 400 picture of
// intensities through its row table (row 0 at the bottom).
//
// One sweep (SweepPlotter::DrawSweep):
//   offset = trunc(G(0, 7) + 100)
//   for j = 1 .. 599:  v  = signal[offset + j]                (single precision)
//                      sd = 8 / ((v - 0.5) * 20 * (v - 0.5) + 1)
//                      n  = trunc(G(0, sd))
//                      y  = trunc((n + 100.5) + 200 v)
//                      add 8 to the 2 x 2 block at column j, row y
//   count the sweep; fade the picture by 2 on every 32nd (the default fade
//   rule, see fade_rule.h); lay the grid over it.
// Arithmetic in double, v alone in single precision; trunc rounds toward zero.
// Column 0 never receives a sample. The block of column 599 is clipped to column
// 599: its right half would lie past the end of the row, on column 0 of the row above.
//
// Limits, which hold for every deviate of GaussianSource (|G - mean| <= 9.27094 sd,
// see gaussian.h):
//   offset: 100 +- 7 * 9.27094 = 100 +- 64.9, so 35 <= offset <= 164, inside -1 .. 200,
//           the range for which samples offset + 1 .. offset + 599 lie in the 800.
//   row:    sd(v) <= 8 everywhere, so |n| <= trunc(8 * 9.27094) = 74, and the signal
//           lies in 0 .. 1.0761, so 26 <= y <= 74 + 100.5 + 215.22 < 390, inside
//           0 .. 398 (rows y and y + 1 exist). Sample by sample the reference signal
//           keeps y within 88 (v = 0: sd = 4/3, n >= -12) and 324 (v = 1.0743).
// Both are asserted in debug builds.

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

#include "app/sweep/fade_rule.h"
#include "app/sweep/gaussian.h"
#include "app/sweep/step_signal.h"
#include "app/sweep/sweep_grid.h"
#include "raster/types.h"

namespace sweep {

inline constexpr std::int32_t kPictureWidth = 600;
inline constexpr std::int32_t kPictureHeight = 400;
inline constexpr std::int32_t kGridVerticalLines = 15;
inline constexpr std::int32_t kGridHorizontalLines = 9;
inline constexpr std::uint16_t kGridColour = 1;
inline constexpr std::uint16_t kSampleValue = 8;
inline constexpr std::int32_t kFadeEvery = 32;  // sweeps of one Run between fades
inline constexpr std::int32_t kSweepFade = 2;
// The running loop's fade unless another persistence is chosen: a trace of
// value 8 lasts 8 / 2 * 32 = 128 sweeps.
inline constexpr FadeRule kRunFade{kFadeEvery, kSweepFade};
inline constexpr std::int32_t kStopFade = 4;     // per fade-out pass
inline constexpr std::int32_t kStopPasses = 64;  // 64 * 4 > 255: every pixel reaches 0

using Signal = std::span<const float, kStepSignalLength>;

// Floating point to integer, rounding toward zero: -0.9 and 0.9 give 0, -1.5 gives -1.
constexpr std::int32_t TruncateTowardZero(double x)
{
    return static_cast<std::int32_t>(x);
}

// The sweep's start offset from its deviate G(0, 7).
constexpr std::int32_t SweepOffsetFromDeviate(double deviate)
{
    return TruncateTowardZero(deviate + 100.0);
}

// Standard deviation of the noise at signal value v: 8 at v = 0.5, 4/3 at 0 and 1.
constexpr double NoiseSd(float v)
{
    const double d = v;
    return 8.0 / ((d - 0.5) * 20.0 * (d - 0.5) + 1.0);
}

// The sweep count after count: one more, as a 32-bit two's complement counter,
// so 2^31 - 1 is followed by -2^31. 2^32 is a multiple of 32, so multiples of 32
// (negative ones included) stay 32 counts apart across the wrap.
constexpr std::int32_t NextSweepCount(std::int32_t count)
{
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(count) + 1u);
}

// Row of the block of a sample of value v with noise n (already truncated).
constexpr std::int32_t SampleRow(float v, std::int32_t n)
{
    return TruncateTowardZero((n + 100.5) + 200.0 * static_cast<double>(v));
}

// Row of the block of a sample of value v without noise: trunc(100.5 + 200 v).
// SampleRow(v, n) == n + RowWithoutNoise(v) wherever the row is not negative: 200 v
// is exact in double (24 bits times 200) and so is the sum with n + 100.5, and
// trunc(n + x) = n + trunc(x) for a whole n and x >= 0.
constexpr std::int32_t RowWithoutNoise(float v)
{
    return TruncateTowardZero(100.5 + 200.0 * static_cast<double>(v));
}

// Adds 8 to the block of column x (1 .. 599) at rows y and y + 1; the block of
// column 599 is clipped to that column.
void DepositSample(raster::RowTable rows, std::int32_t x, std::int32_t y);

// Draws sweeps of one signal. Holds, per sample, the noise sd and the row without
// noise, so that a sweep does no division (800 are done once, here). Copyable, 10 kB.
//
// A sweep in passes: its 599 deviates in one batch (gaussian.h), its 599 rows in
// one pass over them, then the 599 blocks, each looking its row up once.
class SweepPlotter {
public:
    // Samples per sweep: columns 1 .. 599.
    static constexpr std::size_t kSamples = kPictureWidth - 1;

    explicit SweepPlotter(Signal signal);

    // The steps of DrawSamples after the offset, for a sweep with that offset; entry
    // j - 1 belongs to column j.
    // The 599 noises n = trunc(G(0, sd(v))), in column order.
    void SampleNoise(std::int32_t offset, GaussianSource& deviates,
                     std::span<std::int32_t, kSamples> noise) const;
    // The rows of the blocks: trunc((n + 100.5) + 200 v), computed as
    // n + RowWithoutNoise(v) (see there).
    void RowsFromNoise(std::int32_t offset, std::span<const std::int32_t, kSamples> noise,
                       std::span<std::int32_t, kSamples> rows) const;

    // The offset and the 599 samples of one sweep: offset, SampleNoise,
    // RowsFromNoise, DepositSamples. Returns the offset.
    std::int32_t DrawSamples(raster::RowTable rows, GaussianSource& deviates) const;
    // The same, also giving the rows of the blocks (entry j - 1 for column j).
    std::int32_t DrawSamples(raster::RowTable rows, GaussianSource& deviates,
                             std::span<std::int32_t, kSamples> sampleRows) const;

    // One whole sweep: the samples, then FinishSweep with `fade`.
    void DrawSweep(raster::RowTable rows, GaussianSource& deviates, std::int32_t& sweepCount,
                   const FadeRule& fade = kRunFade) const;
    // The same picture, the grid kept by `grid` (sweep_grid.h): what a loop of
    // sweeps over one picture calls.
    void DrawSweep(raster::RowTable rows, GaussianSource& deviates, std::int32_t& sweepCount,
                   const FadeRule& fade, GridKeeper& grid) const;

private:
    std::array<double, kStepSignalLength> noiseSd_;
    std::array<std::int32_t, kStepSignalLength> rowWithoutNoise_;
};

// The 599 blocks of one sweep, column j at row sampleRows[j - 1], in column order;
// each block looks its row up once and reaches the row above through the stride.
void DepositSamples(raster::RowTable rows, std::span<const std::int32_t, SweepPlotter::kSamples> sampleRows);

// The grid in colour 1: 9 rows and 15 columns across the picture.
void DrawSweepGrid(raster::RowTable rows);

// What follows the samples of every sweep, whatever drew them: sweepCount + 1
// (wrapping, see NextSweepCount), the fade that `fade` asks for after that
// count (kRunFade: by 2 when it has reached a multiple of 32), and the grid.
void FinishSweep(raster::RowTable rows, std::int32_t& sweepCount, const FadeRule& fade);
// The same picture after a sweep of `blocks`, the grid restored by `grid`
// where it knows the picture (sweep_grid.h), else drawn whole.
void FinishSweep(raster::RowTable rows, std::int32_t& sweepCount, const FadeRule& fade,
                 const SweepBlocks& blocks, GridKeeper& grid);

// One pass of the fade-out after Stop: fade by 4, then the grid.
void FadeOutPass(raster::RowTable rows);
// The same, `grid` told that the whole grid is drawn.
void FadeOutPass(raster::RowTable rows, GridKeeper& grid);

// The picture emptied at once: every pixel 0, then the grid. The only way the
// program clears a picture outside a sweep. Cost: O(width * height).
void ClearPicture(raster::RowTable rows);
// The same, `grid` told that the whole grid is drawn.
void ClearPicture(raster::RowTable rows, GridKeeper& grid);

}  // namespace sweep
