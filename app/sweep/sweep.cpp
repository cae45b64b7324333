#include "app/sweep/sweep.h"

#include <cassert>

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
    for (std::size_t i = 0; i < signal.size(); ++i) {
        noiseSd_[i] = NoiseSd(signal[i]);
        height_[i] = 200.0 * static_cast<double>(signal[i]);
    }
}

std::int32_t SweepPlotter::DrawSamples(raster::RowTable rows, GaussianSource& deviates) const
{
    const std::int32_t offset = SweepOffsetFromDeviate(deviates.Next(0.0, 7.0));
    assert(offset >= -1 && offset + kPictureWidth - 1 < static_cast<std::int32_t>(kStepSignalLength));
    const double* sd = noiseSd_.data() + offset;
    const double* height = height_.data() + offset;
    // The row of sample j: (n + 100.5) + 200 v, as SampleRow computes it.
    const auto row = [&](std::int32_t j) {
        const std::int32_t n = TruncateTowardZero(deviates.Next(0.0, sd[j]));
        const std::int32_t y = TruncateTowardZero((n + 100.5) + height[j]);
        assert(y >= 0 && y <= kPictureHeight - 2);
        return y;
    };
    for (std::int32_t j = 1; j < kPictureWidth - 1; ++j)
        raster::AddDot2x2(rows, j, row(j), kSampleValue);
    DepositSample(rows, kPictureWidth - 1, row(kPictureWidth - 1));
    return offset;
}

void DrawSweepGrid(raster::RowTable rows)
{
    raster::DrawGrid(rows, kPictureHeight, kPictureWidth, kGridVerticalLines, kGridHorizontalLines,
                     kGridColour);
}

void SweepPlotter::DrawSweep(raster::RowTable rows, GaussianSource& deviates, std::int32_t& sweepCount) const
{
    DrawSamples(rows, deviates);
    sweepCount = NextSweepCount(sweepCount);
    if (sweepCount % kFadeEvery == 0)
        raster::Fade(rows, kPictureHeight, kPictureWidth, kSweepFade);
    DrawSweepGrid(rows);
}

void FadeOutPass(raster::RowTable rows)
{
    raster::Fade(rows, kPictureHeight, kPictureWidth, kStopFade);
    DrawSweepGrid(rows);
}

}  // namespace sweep
