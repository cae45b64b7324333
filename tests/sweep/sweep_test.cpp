#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <iostream>
#include <numeric>
#include <vector>

#include "app/sweep/step_signal.h"
#include "app/sweep/deviate_paths.h"
#include "app/sweep/gaussian.h"
#include "app/sweep/sweep.h"
#include "support/grid.h"
#include "support/reference_sweep.h"
#include "tests/raster/picture.h"

namespace {

using rastertest::Picture;
using namespace sweep;

// The application's picture: 600 x 400, one flat run, so column 600 of row y
// would be column 0 of row y + 1.
Picture SweepPicture(std::uint8_t fill = 0)
{
    return Picture(kPictureWidth, kPictureHeight, 0, fill);
}

using test_support::kGridColumns;
using test_support::kGridRows;
using test_support::OnGrid;

class SweepTest : public ::testing::Test {
protected:
    static SweepPlotter Plotter()
    {
        BuildStepSignal();
        return SweepPlotter(Signal(StepSignal));
    }
};

TEST(SweepArithmeticTest, TruncationTowardZero)
{
    struct Case {
        const char* name;
        double x;
        std::int32_t expected;
    } const cases[] = {
        {"small negative", -0.9, 0},      {"small positive", 0.9, 0}, {"negative half", -1.5, -1},
        {"positive half", 1.5, 1},        {"negative zero", -0.0, 0}, {"just below 8", 7.999999, 7},
        {"just above -8", -7.999999, -7}, {"whole", -74.0, -74},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TruncateTowardZero(c.x), c.expected) << c.name;
}

TEST(SweepArithmeticTest, OffsetFromDeviate)
{
    struct Case {
        const char* name;
        double deviate;
        std::int32_t expected;
    } const cases[] = {
        {"none", 0.0, 100},
        {"small negative", -0.5, 99},
        {"small positive", 0.9, 100},
        {"lowest possible", -7 * kMaxDeviateInSd, 35},
        {"highest possible", 7 * kMaxDeviateInSd, 164},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SweepOffsetFromDeviate(c.deviate), c.expected) << c.name;
}

TEST(SweepArithmeticTest, NoiseSdIsStrongestMidway)
{
    EXPECT_DOUBLE_EQ(NoiseSd(0.5f), 8.0);
    EXPECT_DOUBLE_EQ(NoiseSd(0.0f), 8.0 / 6.0);
    EXPECT_DOUBLE_EQ(NoiseSd(1.0f), 8.0 / 6.0);
    EXPECT_NEAR(NoiseSd(1.0761f), 1.047, 0.001);
}

TEST(SweepArithmeticTest, SampleRows)
{
    struct Case {
        const char* name;
        float v;
        std::int32_t n;
        std::int32_t row;
    } const cases[] = {
        {"zero, no noise", 0.0f, 0, 100},    {"one, no noise", 1.0f, 0, 300},
        {"peak, no noise", 1.0761f, 0, 315}, {"half, no noise", 0.5f, 0, 200},
        {"zero, noise -1", 0.0f, -1, 99},    {"zero, noise +3", 0.0f, 3, 103},
        {"one, noise -2", 1.0f, -2, 298},    {"small value rounds", 0.0040f, 0, 101},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SampleRow(c.v, c.n), c.row) << c.name;
    // Deviates of -0.9 and 0.9 are no noise at all; -1.5 is one row down.
    EXPECT_EQ(SampleRow(0.0f, TruncateTowardZero(-0.9)), 100);
    EXPECT_EQ(SampleRow(0.0f, TruncateTowardZero(0.9)), 100);
    EXPECT_EQ(SampleRow(0.0f, TruncateTowardZero(-1.5)), 99);
}

// A sweep computes each row as n + RowWithoutNoise(v): the same as SampleRow for
// every sample of the reference signal and every noise the source can give (|n| <=
// 74), and for values between the samples.
TEST_F(SweepTest, RowWithoutNoisePlusNoiseIsTheSampleRow)
{
    BuildStepSignal();
    for (const float v : StepSignal)
        for (std::int32_t n = -74; n <= 74; ++n)
            ASSERT_EQ(SampleRow(v, n), n + RowWithoutNoise(v)) << "v " << v << ", n " << n;
    struct Case {
        const char* name;
        float v;
    } const cases[] = {
        {"zero", 0.0f},
        {"smallest positive", std::nextafter(0.0f, 1.0f)},
        {"tiny", 1e-30f},
        {"one", 1.0f},
        {"just above one", std::nextafter(1.0f, 2.0f)},
        {"peak", 1.0761f},
        // 200 v near a half: 100.5 + 200 v near a whole row.
        {"half a row", 0.0025f},
        {"just below half a row", std::nextafter(0.0025f, 0.0f)},
        {"just above half a row", std::nextafter(0.0025f, 1.0f)},
        {"just below one and a half rows", std::nextafter(0.0075f, 0.0f)},
    };
    for (const Case& c : cases)
        for (std::int32_t n = -74; n <= 74; ++n)
            ASSERT_EQ(SampleRow(c.v, n), n + RowWithoutNoise(c.v)) << c.name << ", n " << n;
    // Seeded random values over the whole range a signal may take here.
    Pcg32 g(17u, 3u);
    for (int i = 0; i < 200'000; ++i) {
        const float v = static_cast<float>(g.Next() * 0x1p-32 * 1.1);
        const std::int32_t n = static_cast<std::int32_t>(g.Next() % 149) - 74;
        ASSERT_EQ(SampleRow(v, n), n + RowWithoutNoise(v)) << "v " << v << ", n " << n;
    }
}

// With the largest deviates the source can give, every sample value of the
// reference signal still lands on rows 88 .. 324, inside 0 .. 398.
TEST_F(SweepTest, RowsStayInsideForTheLargestDeviates)
{
    BuildStepSignal();
    std::int32_t lowest = kPictureHeight, highest = -1;
    for (const float v : StepSignal) {
        const double extreme = kMaxDeviateInSd * NoiseSd(v);
        lowest = std::min(lowest, SampleRow(v, TruncateTowardZero(-extreme)));
        highest = std::max(highest, SampleRow(v, TruncateTowardZero(extreme)));
    }
    EXPECT_GE(lowest, 88);
    EXPECT_LE(highest, 324);
}

TEST(DepositSampleTest, BlockAndClippedLastColumn)
{
    struct Case {
        const char* name;
        int x, y;
        std::vector<std::pair<int, int>> touched;
    } const cases[] = {
        {"first column", 1, 100, {{1, 100}, {2, 100}, {1, 101}, {2, 101}}},
        {"next to last", 598, 300, {{598, 300}, {599, 300}, {598, 301}, {599, 301}}},
        {"last column, clipped", 599, 200, {{599, 200}, {599, 201}}},
        {"last column, top rows", 599, 398, {{599, 398}, {599, 399}}},
    };
    for (const auto& c : cases) {
        Picture pic = SweepPicture(250);
        const auto before = pic.Pixels();
        DepositSample(pic.rows(), c.x, c.y);
        const auto changed = pic.ChangedSince(before);
        EXPECT_EQ(changed, (std::set<std::pair<int, int>>(c.touched.begin(), c.touched.end()))) << c.name;
        for (const auto& [x, y] : c.touched)
            EXPECT_EQ(pic.at(x, y), 255) << c.name << " saturates";
        EXPECT_TRUE(pic.CanaryIntact()) << c.name;
    }
}

TEST_F(SweepTest, SamplesNeverTouchColumnZero)
{
    const SweepPlotter plotter = Plotter();
    Picture pic = SweepPicture();
    GaussianSource deviates;
    bool lastColumnUsed = false;
    for (int k = 0; k < 200; ++k) {
        plotter.DrawSamples(pic.rows(), deviates);
        for (int y = 0; y < kPictureHeight; ++y) {
            ASSERT_EQ(pic.at(0, y), 0) << "sweep " << k << " row " << y;
            lastColumnUsed = lastColumnUsed || pic.at(599, y) != 0;
        }
    }
    EXPECT_TRUE(lastColumnUsed);
    EXPECT_TRUE(pic.CanaryIntact());
}

TEST_F(SweepTest, OneSweepDeposits599Samples)
{
    const SweepPlotter plotter = Plotter();
    Picture pic = SweepPicture();
    GaussianSource deviates;
    const std::int32_t offset = plotter.DrawSamples(pic.rows(), deviates);
    EXPECT_GE(offset, 35);
    EXPECT_LE(offset, 164);
    const auto pixels = pic.Pixels();
    // 598 whole blocks and the clipped one; one sweep cannot saturate anything.
    EXPECT_EQ(std::accumulate(pixels.begin(), pixels.end(), 0L), 8L * (598 * 4 + 2));
    // Before the step every sample lies near row 100, after it near row 300.
    for (int x = 1; x < 400 - offset - 10; ++x)
        for (int y = 0; y < kPictureHeight; ++y) {
            if (pic.at(x, y) != 0) {
                EXPECT_NEAR(y, 100, 15) << x;
            }
        }
}

// The sweep against the straightforward model, picture for picture: deposits,
// the clipped column, the fade on every 32nd sweep and the grid.
TEST_F(SweepTest, MatchesStraightforwardModel)
{
    const SweepPlotter plotter = Plotter();
    Picture pic = SweepPicture();
    Picture model = SweepPicture();
    GaussianSource deviates;
    reference_sweep::PerCallGaussian modelDeviates(GaussianSource::StartGenerator());
    std::int32_t count = 0;
    int modelCount = 0;
    for (int k = 1; k <= 300; ++k) {
        plotter.DrawSweep(pic.rows(), deviates, count);
        reference_sweep::Sweep(model.rows(), StepSignal.data(), modelDeviates, modelCount);
        ASSERT_EQ(count, k);
        ASSERT_EQ(pic.Pixels(), model.Pixels()) << "after sweep " << k;
    }
}

// Ten thousand sweeps, on every deviate path this processor runs, against the
// straightforward model: the same picture at checkpoints along the way and at the
// end (deposits saturating at 255, the fade of every 32nd sweep, the grid).
TEST_F(SweepTest, TenThousandSweepsMatchTheModel)
{
    const SweepPlotter plotter = Plotter();
    for (const DeviatePath path : kAllDeviatePaths) {
        if (!DeviatePathRunsHere(path)) {
            std::cout << "[ SKIPPED  ] " << DeviatePathName(path) << ": does not run on this processor\n";
            continue;
        }
        Picture pic = SweepPicture();
        Picture model = SweepPicture();
        GaussianSource deviates(GaussianSource::StartGenerator(), path);
        reference_sweep::PerCallGaussian modelDeviates(GaussianSource::StartGenerator());
        std::int32_t count = 0;
        int modelCount = 0;
        for (int k = 1; k <= 10'000; ++k) {
            plotter.DrawSweep(pic.rows(), deviates, count);
            reference_sweep::Sweep(model.rows(), StepSignal.data(), modelDeviates, modelCount);
            if (k % 1000 == 0) {
                ASSERT_EQ(pic.Pixels(), model.Pixels()) << DeviatePathName(path) << ", after sweep " << k;
            }
        }
        EXPECT_EQ(count, 10'000);
        EXPECT_TRUE(pic.CanaryIntact());
        // By then the picture is saturated in places: the model's deposits do stop at 255.
        const auto pixels = pic.Pixels();
        EXPECT_NE(std::find(pixels.begin(), pixels.end(), 255), pixels.end()) << DeviatePathName(path);
    }
}

// A pixel above every sample (rows 326 and up are never reached) and off the
// grid shows when the fade comes: after sweeps 32, 64, ... of one run, with the
// count starting again for a new run.
TEST_F(SweepTest, FadeFallsOnEvery32ndSweepOfARun)
{
    const SweepPlotter plotter = Plotter();
    Picture pic = SweepPicture();
    pic.at(5, 380) = 100;
    GaussianSource deviates;
    std::int32_t count = 0;
    for (int k = 1; k <= 70; ++k) {
        plotter.DrawSweep(pic.rows(), deviates, count);
        ASSERT_EQ(pic.at(5, 380), 100 - 2 * (k / 32)) << "first run, sweep " << k;
    }
    count = 0;  // a new run
    for (int k = 1; k <= 33; ++k) {
        plotter.DrawSweep(pic.rows(), deviates, count);
        ASSERT_EQ(pic.at(5, 380), 96 - 2 * (k / 32)) << "second run, sweep " << k;
    }
}

TEST(SweepCountTest, WrapsAsA32BitTwosComplementCounter)
{
    constexpr std::int32_t kMax = INT32_MAX;
    constexpr std::int32_t kMin = INT32_MIN;
    const struct {
        const char* name;
        std::int32_t count, next;
    } cases[] = {
        {"start of a run", 0, 1},
        {"ordinary", 31, 32},
        {"largest count wraps to the smallest", kMax, kMin},
        {"smallest goes on upward", kMin, kMin + 1},
        {"minus one to zero", -1, 0},
        {"below a negative multiple of 32", -33, -32},
    };
    for (const auto& c : cases)
        EXPECT_EQ(NextSweepCount(c.count), c.next) << c.name;
}

// Hours into a run the count passes 2^31 - 1. Started 72 below it, sweeps go on
// across the wrap, and the fade still comes on every multiple of 32: sweeps 9,
// 41, 73, 105 and 137 reach 2^31 - 64, 2^31 - 32, -2^31, -2^31 + 32 and -2^31 + 64.
TEST_F(SweepTest, FadeKeepsItsRhythmWhenTheCountWraps)
{
    const SweepPlotter plotter = Plotter();
    Picture pic = SweepPicture();
    pic.at(5, 380) = 100;
    GaussianSource deviates;
    std::int32_t count = INT32_MAX - 72;
    int fades = 0;
    for (int k = 1; k <= 140; ++k) {
        plotter.DrawSweep(pic.rows(), deviates, count);
        if (k % 32 == 9)
            ++fades;
        ASSERT_EQ(pic.at(5, 380), 100 - 2 * fades) << "sweep " << k << ", count " << count;
    }
    EXPECT_EQ(fades, 5);
    EXPECT_EQ(count, INT32_MIN + 67);
}

TEST_F(SweepTest, GridHoldsColourOneAfterEverySweep)
{
    const SweepPlotter plotter = Plotter();
    Picture pic = SweepPicture(200);
    GaussianSource deviates;
    std::int32_t count = 0;
    for (int k = 1; k <= 100; ++k) {
        plotter.DrawSweep(pic.rows(), deviates, count);
        for (const int y : kGridRows)
            for (int x = 0; x < kPictureWidth; ++x)
                ASSERT_EQ(pic.at(x, y), 1) << "sweep " << k << " (" << x << ", " << y << ")";
        for (const int x : kGridColumns)
            for (int y = 0; y < kPictureHeight; ++y)
                ASSERT_EQ(pic.at(x, y), 1) << "sweep " << k << " (" << x << ", " << y << ")";
    }
    EXPECT_EQ(pic.at(300, 380), 200 - 2 * 3);  // off the grid: faded three times
}

TEST_F(SweepTest, FreshSourcesDrawTheSamePictures)
{
    const SweepPlotter plotter = Plotter();
    Picture a = SweepPicture();
    Picture b = SweepPicture();
    Picture other = SweepPicture();
    GaussianSource da, db;
    GaussianSource dother(Pcg32(1u, 1u));
    std::int32_t ca = 0, cb = 0, cother = 0;
    for (int k = 0; k < 150; ++k) {
        plotter.DrawSweep(a.rows(), da, ca);
        plotter.DrawSweep(b.rows(), db, cb);
        plotter.DrawSweep(other.rows(), dother, cother);
    }
    EXPECT_EQ(a.Pixels(), b.Pixels());
    EXPECT_NE(a.Pixels(), other.Pixels());
}

TEST_F(SweepTest, FadeOutLeavesOnlyTheGrid)
{
    const SweepPlotter plotter = Plotter();
    Picture pic = SweepPicture();
    GaussianSource deviates;
    std::int32_t count = 0;
    for (int k = 0; k < 100; ++k)
        plotter.DrawSweep(pic.rows(), deviates, count);
    pic.at(20, 20) = 255;  // the brightest value fades out as well
    for (int pass = 0; pass < kStopPasses; ++pass)
        FadeOutPass(pic.rows());
    for (int y = 0; y < kPictureHeight; ++y)
        for (int x = 0; x < kPictureWidth; ++x)
            ASSERT_EQ(pic.at(x, y), OnGrid(x, y) ? 1 : 0) << "(" << x << ", " << y << ")";
}

}  // namespace
