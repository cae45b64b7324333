/*
 * Draws a sweep in separate passes: one deviate sets the offset, the next 599 become noise, a
 * table of noiseless rows turns the noise into rows, and the blocks are added from those. Then the
 * sweep is counted, the picture faded if due, and the grid laid last. The offset must be drawn
 * before the noise, because both come from one deviate source and the offset selects the table
 * entries. The overloads with a grid keeper let it restore the grid, or tell it that the grid is
 * whole.
 */
#include "app/sweep/sweep.h"

#include <algorithm>
#include <array>
#include <cassert>
#include <span>

#include "raster/raster.h"

namespace sweep {

void DepositSample(raster::RowTable rows, std::int32_t x, std::int32_t y)
{
    assert(x >= 1 && x < kPictureWidth);
    assert(y >= 0 && y <= kPictureHeight - 2);
    if (x < kPictureWidth - 1) {
        raster::AddDot2x2(rows, x, y, kSampleValue);
    } else {
        raster::AddPixel(rows, x, y, kSampleValue);
        raster::AddPixel(rows, x, y + 1, kSampleValue);
    }
}

SweepPlotter::SweepPlotter(Signal signal)
{
    // All 800 entries are filled, because the window of 599 that a sweep reads is known only once
    // its offset is drawn.
    for (std::size_t i = 0; i < signal.size(); ++i) {
        noiseSd_[i] = NoiseSd(signal[i]);
        rowWithoutNoise_[i] = RowWithoutNoise(signal[i]);
    }
}

void SweepPlotter::SampleNoise(std::int32_t offset, GaussianSource& deviates,
                               std::span<std::int32_t, kSamples> noise) const
{
    // Sample j (column j = 1 .. 599) reads signal entry offset + j.
    const auto first = static_cast<std::size_t>(offset + 1);
    // With offset 100 the deviations are entries 101 to 699, one per column.
    deviates.NextTruncated(0.0, std::span<const double>(noiseSd_).subspan(first, kSamples), noise);
}

void SweepPlotter::RowsFromNoise(std::int32_t offset, std::span<const std::int32_t, kSamples> noise,
                                 std::span<std::int32_t, kSamples> rows) const
{
    // For v = 0.5 the stored row is trunc(200.5) = 200, so a noise of -3 gives row 197.
    const std::int32_t* withoutNoise = rowWithoutNoise_.data() + offset + 1;
    // The compiler runs the loop on vector lanes.
    for (std::size_t i = 0; i < kSamples; ++i)
        rows[i] = noise[i] + withoutNoise[i];
}

void DepositSamples(raster::RowTable rows, std::span<const std::int32_t, SweepPlotter::kSamples> sampleRows)
{
    // Entries 0 to 597 fill columns 1 to 598 in one call; the last entry goes separately because
    // only its block needs clipping.
    raster::AddDots2x2(rows, sampleRows.first<SweepPlotter::kSamples - 1>(), 1, kSampleValue);
    DepositSample(rows, kPictureWidth - 1, sampleRows.back());
}

std::int32_t SweepPlotter::DrawSamples(raster::RowTable rows, GaussianSource& deviates) const
{
    std::array<std::int32_t, kSamples> sampleRows;
    return DrawSamples(rows, deviates, sampleRows);
}

std::int32_t SweepPlotter::DrawSamples(raster::RowTable rows, GaussianSource& deviates,
                                       std::span<std::int32_t, kSamples> sampleRows) const
{
    // A deviate of -3.7 gives trunc(96.3) = 96.
    const std::int32_t offset = SweepOffsetFromDeviate(deviates.Next(0.0, 7.0));
    assert(offset >= -1 && offset + kPictureWidth - 1 < static_cast<std::int32_t>(kStepSignalLength));
    std::array<std::int32_t, kSamples> noise;
    SampleNoise(offset, deviates, noise);
    RowsFromNoise(offset, noise, sampleRows);
    DepositSamples(rows, sampleRows);
    return offset;
}

void DrawSweepGrid(raster::RowTable rows)
{
    raster::DrawGrid(rows, kPictureHeight, kPictureWidth, kGridVerticalLines, kGridHorizontalLines,
                     kGridColour);
}

void SweepPlotter::DrawSweep(raster::RowTable rows, GaussianSource& deviates, std::int32_t& sweepCount,
                             const FadeRule& fade) const
{
    DrawSamples(rows, deviates);
    FinishSweep(rows, sweepCount, fade);
}

void SweepPlotter::DrawSweep(raster::RowTable rows, GaussianSource& deviates, std::int32_t& sweepCount,
                             const FadeRule& fade, GridKeeper& grid) const
{
    std::array<std::int32_t, kSamples> sampleRows;
    DrawSamples(rows, deviates, sampleRows);
    FinishSweep(rows, sweepCount, fade, SweepBlocks{1, sampleRows}, grid);
}

namespace {

// The count and the fade of FinishSweep; true when the picture was faded.
bool CountAndFade(raster::RowTable rows, std::int32_t& sweepCount, const FadeRule& fade)
{
    // The count rises before the test, so under the default rule the sweep that takes it from 31
    // to 32 is itself faded.
    sweepCount = NextSweepCount(sweepCount);
    if (!FadesAfter(fade, sweepCount))
        return false;
    raster::Fade(rows, kPictureHeight, kPictureWidth, fade.amount);
    return true;
}

}  // namespace

void FinishSweep(raster::RowTable rows, std::int32_t& sweepCount, const FadeRule& fade)
{
    CountAndFade(rows, sweepCount, fade);
    // The grid has to follow the fade, which would otherwise take its value of 1 down to 0.
    DrawSweepGrid(rows);
}

void FinishSweep(raster::RowTable rows, std::int32_t& sweepCount, const FadeRule& fade,
                 const SweepBlocks& blocks, GridKeeper& grid)
{
    const bool faded = CountAndFade(rows, sweepCount, fade);
    grid.Restore(rows, blocks, faded);
}

void FadeOutPass(raster::RowTable rows)
{
    raster::Fade(rows, kPictureHeight, kPictureWidth, kStopFade);
    DrawSweepGrid(rows);
}

void FadeOutPass(raster::RowTable rows, GridKeeper& grid)
{
    FadeOutPass(rows);
    grid.Drawn(rows);
}

void ClearPicture(raster::RowTable rows)
{
    // Clearing row by row through the table writes just the 600 picture bytes of each row,
    // whatever the stride.
    for (std::int32_t y = 0; y < kPictureHeight; ++y)
        std::fill_n(rows[y], kPictureWidth, std::uint8_t{0});
    DrawSweepGrid(rows);
}

void ClearPicture(raster::RowTable rows, GridKeeper& grid)
{
    ClearPicture(rows);
    grid.Drawn(rows);
}

}  // namespace sweep
