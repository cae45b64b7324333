#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "app/sweep/deviate_paths.h"
#include "app/sweep/gaussian.h"
#include "app/sweep/natural_log.h"
#include "app/sweep/sweep.h"
#include "support/reference_sweep.h"

namespace {

using sweep::DeviatePath;
using sweep::GaussianSource;
using sweep::Pcg32;

std::uint64_t Bits(double x)
{
    return std::bit_cast<std::uint64_t>(x);
}

// Each refill path on its own; the paths this processor cannot run are skipped,
// saying so. The scalar path runs everywhere, vector units or not.
class DeviatePathTest : public testing::TestWithParam<DeviatePath> {
protected:
    void SetUp() override
    {
        if (!sweep::DeviatePathRunsHere(GetParam()))
            GTEST_SKIP() << sweep::DeviatePathName(GetParam()) << " does not run on this processor";
    }
};

std::string PathTestName(const testing::TestParamInfo<DeviatePath>& info)
{
    switch (info.param) {
    case DeviatePath::kScalar:
        return "Scalar";
    case DeviatePath::kAvx2:
        return "Avx2";
    case DeviatePath::kAvx512:
        return "Avx512";
    }
    return "Unknown";
}

// The first million deviates of the path, bit for bit against the scalar path and
// against the per-call polar method, from the program's start state and another.
TEST_P(DeviatePathTest, FirstMillionBitIdenticalToScalar)
{
    const Pcg32 seeds[] = {GaussianSource::StartGenerator(), Pcg32(1u, 2u)};
    for (const Pcg32& seed : seeds) {
        GaussianSource path(seed, GetParam());
        ASSERT_EQ(path.Path(), GetParam());
        GaussianSource scalar(seed, DeviatePath::kScalar);
        reference_sweep::PerCallGaussian perCall(seed);
        for (int i = 0; i < 1'000'000; ++i) {
            const double sd = 0.5 + (i % 17);  // a few scales, 7 and 8 among them
            const double d = path.Next(0.0, sd);
            const double s = scalar.Next(0.0, sd);
            ASSERT_EQ(Bits(d), Bits(s)) << "deviate " << i << ": " << d << " vs scalar " << s;
            ASSERT_EQ(Bits(s), Bits(perCall.Next(0.0, sd))) << "deviate " << i;
        }
    }
}

// The batch form hands out the same deviates as one call at a time, across refills,
// in runs of every length from one deviate to several batches.
TEST_P(DeviatePathTest, BatchesMatchOneAtATime)
{
    const struct {
        const char* name;
        std::size_t length;
    } runs[] = {
        {"one", 1}, {"three", 3}, {"a sweep", 599}, {"a batch and a half", 600}, {"several batches", 2000}};
    GaussianSource batched(Pcg32(5u, 6u), GetParam());
    GaussianSource single(Pcg32(5u, 6u), GetParam());
    for (int round = 0; round < 3; ++round) {
        for (const auto& run : runs) {
            std::vector<double> sd(run.length);
            for (std::size_t i = 0; i < sd.size(); ++i)
                sd[i] = 1.0 + static_cast<double>(i % 9) / 4.0;
            std::vector<double> out(run.length, -1.0);
            batched.Next(2.5, sd, out);
            for (std::size_t i = 0; i < out.size(); ++i)
                ASSERT_EQ(Bits(out[i]), Bits(single.Next(2.5, sd[i]))) << run.name << ", deviate " << i;
        }
    }
}

// The truncated batch: each entry is the deviate one call at a time would give,
// truncated toward zero (so -0.9 and 0.9 both give 0), in runs whose lengths leave
// every remainder of the lane counts, around means of both signs.
TEST_P(DeviatePathTest, TruncatedBatchesMatchOneAtATimeTruncated)
{
    GaussianSource batched(Pcg32(8u, 2u), GetParam());
    GaussianSource single(Pcg32(8u, 2u), GetParam());
    const double means[] = {0.0, -3.5, 12.25};
    int zeros = 0;
    for (const double mean : means) {
        for (std::size_t length = 1; length <= 40; ++length) {
            std::vector<double> sd(length);
            for (std::size_t i = 0; i < sd.size(); ++i)
                sd[i] = 0.5 + static_cast<double>(i % 7);
            std::vector<std::int32_t> out(length, 12345);
            batched.NextTruncated(mean, sd, out);
            for (std::size_t i = 0; i < out.size(); ++i) {
                const double d = single.Next(mean, sd[i]);
                ASSERT_EQ(out[i], static_cast<std::int32_t>(d))
                    << "mean " << mean << ", length " << length << ", " << i;
                zeros += out[i] == 0 && d != 0.0;
            }
        }
    }
    EXPECT_GT(zeros, 0);  // deviates between -1 and 1 truncated to zero did occur
}

INSTANTIATE_TEST_SUITE_P(Paths, DeviatePathTest, testing::ValuesIn(sweep::kAllDeviatePaths), PathTestName);

TEST(DeviatePathsTest, FastestRunsHereAndScalarAlwaysDoes)
{
    EXPECT_TRUE(sweep::DeviatePathRunsHere(DeviatePath::kScalar));
    EXPECT_TRUE(sweep::DeviatePathRunsHere(sweep::FastestDeviatePath()));
    EXPECT_EQ(GaussianSource().Path(), sweep::FastestDeviatePath());
    // The widest path that runs is the one chosen.
    for (const DeviatePath path : sweep::kAllDeviatePaths) {
        if (sweep::DeviatePathRunsHere(path)) {
            EXPECT_GE(static_cast<int>(sweep::FastestDeviatePath()), static_cast<int>(path))
                << sweep::DeviatePathName(path);
        }
    }
}

// Batched deviates against the per-call polar method, bit for bit, with the
// (mean, sd) pairs the sweep uses and a few others.
TEST(GaussianSourceTest, BitIdenticalToPerCallPolarMethod)
{
    const double params[][2] = {{0.0, 7.0},
                                {0.0, 8.0},
                                {0.0, sweep::NoiseSd(0.0f)},
                                {0.0, sweep::NoiseSd(1.0761f)},
                                {0.0, sweep::NoiseSd(0.4877f)},
                                {100.0, 1.0},
                                {-3.25, 0.001},
                                {1e6, 1e-3}};
    const Pcg32 seeds[] = {GaussianSource::StartGenerator(), Pcg32(1u, 2u)};
    constexpr int kDraws = 3'000'000;
    for (const Pcg32& seed : seeds) {
        GaussianSource batched(seed);
        reference_sweep::PerCallGaussian reference(seed);
        for (int i = 0; i < kDraws; ++i) {
            const auto& p = params[i % std::size(params)];
            const double b = batched.Next(p[0], p[1]);
            const double r = reference.Next(p[0], p[1]);
            ASSERT_EQ(std::bit_cast<std::uint64_t>(b), std::bit_cast<std::uint64_t>(r))
                << "draw " << i << ": " << b << " vs " << r;
        }
    }
}

// NaturalLog within one unit in the last place of the C library's log over the
// polar method's range of s, and exact where the answer is.
TEST(NaturalLogTest, WithinOneUlpOfTheLibrary)
{
    const auto ulpsApart = [](double a, double b) {
        return std::abs(static_cast<double>(std::bit_cast<std::int64_t>(a) - std::bit_cast<std::int64_t>(b)));
    };
    struct Case {
        const char* name;
        double s;
    } const cases[] = {
        {"smallest s", 0x1p-62},
        {"half", 0.5},
        {"quarter", 0.25},
        {"below sqrt(2)/2", 0.70710678118654746},
        {"sqrt(2)/2", 0.70710678118654757},
        {"just below one", 1.0 - 0x1p-53},
        {"near one", 0.999},
        {"small", 1e-9},
    };
    for (const auto& c : cases)
        EXPECT_LE(ulpsApart(sweep::NaturalLog(c.s), std::log(c.s)), 1.0) << c.name;
    EXPECT_EQ(sweep::NaturalLog(0.5), -0x1.62e42fefa39efp-1);
    EXPECT_EQ(sweep::NaturalLog(0x1p-62), -62 * 0x1.62e42fefa39efp-1);

    Pcg32 g(3u, 5u);
    for (int i = 0; i < 2'000'000; ++i) {
        // Uniform mantissas over every binade from 2^-62 to 1.
        const double m = 1.0 + g.Next() * 0x1p-32 + g.Next() * 0x1p-64;
        const double s = std::ldexp(m, -1 - static_cast<int>(g.Next() % 62));
        ASSERT_LE(ulpsApart(sweep::NaturalLog(s), std::log(s)), 1.0) << s;
    }
}

TEST(GaussianSourceTest, FreshSourcesGiveTheSameSequence)
{
    GaussianSource a;
    GaussianSource b;
    for (int i = 0; i < 5000; ++i)
        ASSERT_EQ(a.Next(0.0, 1.0), b.Next(0.0, 1.0)) << i;
}

// A standard normal: sample mean, variance and tails of a million deviates, and
// the bound that the 2^-32 resolution sets.
TEST(GaussianSourceTest, StandardNormalMomentsAndBound)
{
    GaussianSource g;
    constexpr int kDraws = 1'000'000;
    double sum = 0.0, sumSq = 0.0, maxAbs = 0.0;
    int beyond2 = 0;
    for (int i = 0; i < kDraws; ++i) {
        const double d = g.Next(0.0, 1.0);
        sum += d;
        sumSq += d * d;
        maxAbs = std::max(maxAbs, std::abs(d));
        beyond2 += std::abs(d) > 2.0;
    }
    const double mean = sum / kDraws;
    EXPECT_NEAR(mean, 0.0, 0.005);
    EXPECT_NEAR(sumSq / kDraws - mean * mean, 1.0, 0.01);
    EXPECT_NEAR(static_cast<double>(beyond2) / kDraws, 0.0455, 0.002);  // P(|Z| > 2)
    EXPECT_LE(maxAbs, sweep::kMaxDeviateInSd);

    // The extreme: s = 2^-62, the smallest non-zero s, with u1^2 = s.
    EXPECT_LE(std::sqrt(-2.0 * std::log(0x1p-62)), sweep::kMaxDeviateInSd);
    EXPECT_GT(std::sqrt(-2.0 * std::log(0x1p-62)), 9.2709);
}

TEST(GaussianSourceTest, MeanAndSdScaleTheUnitDeviate)
{
    GaussianSource unit;
    GaussianSource scaled;
    for (int i = 0; i < 1000; ++i) {
        const double u = unit.Next(0.0, 1.0);
        EXPECT_NEAR(scaled.Next(5.0, 3.0), 5.0 + 3.0 * u, 1e-12) << i;
    }
}

}  // namespace
