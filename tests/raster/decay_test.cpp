// Fade and the band decays: whole-picture values, repeated calls, and the
// vector kernels against their scalar twins.

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <ostream>
#include <random>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "picture.h"
#include "raster/byte_runs.h"
#include "raster/raster.h"
#include "support/case_name.h"

namespace {

using rastertest::Picture;
using Pixels = std::set<std::pair<int, int>>;

// A flat picture (margin 0: one run of height * width bytes, canary rows below
// and above) holding `values` in order, row 0 first.
Picture FlatPicture(int width, int height, const std::vector<std::uint8_t>& values)
{
    Picture pic(width, height, 0);
    for (std::size_t i = 0; i < values.size(); ++i)
        pic.at(static_cast<int>(i % width), static_cast<int>(i / width)) = values[i];
    return pic;
}

std::vector<std::uint8_t> AllByteValues()
{
    std::vector<std::uint8_t> v(256);
    for (int i = 0; i < 256; ++i)
        v[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(i);
    return v;
}

// ---------------------------------------------------------------- whole picture

enum class Routine { Fade, Decay31, Decay63 };

void Apply(Routine r, const Picture& pic, int height, int width, std::int32_t amount = 0)
{
    switch (r) {
    case Routine::Fade:
        raster::Fade(pic.rows(), height, width, amount);
        break;
    case Routine::Decay31:
        raster::DecayMask31(pic.rows(), height, width);
        break;
    case Routine::Decay63:
        raster::DecayMask63(pic.rows(), height, width);
        break;
    }
}

struct ValueCase {
    const char* name;
    Routine routine;
    std::int32_t amount;
    std::vector<std::uint8_t> before, after;
};

// Names the case in test listings.
void PrintTo(const ValueCase& c, std::ostream* os)
{
    *os << c.name;
}

const std::vector<ValueCase>& ValueCases()
{
    static const std::vector<ValueCase> cases{
        {"fade by 2", Routine::Fade, 2, {0, 1, 2, 3, 255}, {0, 0, 0, 1, 253}},
        {"fade by 0 changes nothing", Routine::Fade, 0, {0, 1, 128, 254, 255}, {0, 1, 128, 254, 255}},
        {"fade by 255 clears", Routine::Fade, 255, {0, 1, 128, 254, 255}, {0, 0, 0, 0, 0}},
        {"fade by 258 is fade by 2", Routine::Fade, 258, {0, 1, 2, 3, 255}, {0, 0, 0, 1, 253}},
        {"fade by 256 is fade by 0", Routine::Fade, 256, {0, 7, 255}, {0, 7, 255}},
        {"negative amount keeps its low byte", Routine::Fade, -254, {0, 1, 2, 3, 255}, {0, 0, 0, 1, 253}},
        {"fade by 4", Routine::Fade, 4, {3, 4, 5, 100}, {0, 0, 1, 96}},
        {"decay 31", Routine::Decay31, 0, {0, 1, 31, 32, 33, 224, 255}, {0, 0, 30, 0, 32, 0, 254}},
        {"decay 31 other floors",
         Routine::Decay31,
         0,
         {64, 96, 128, 160, 192, 63, 95},
         {0, 0, 0, 0, 0, 62, 94}},
        {"decay 63", Routine::Decay63, 0, {0, 1, 63, 64, 65, 192, 255}, {0, 0, 62, 0, 64, 0, 254}},
        {"decay 63 keeps 32 in its band",
         Routine::Decay63,
         0,
         {32, 96, 128, 127, 191},
         {31, 95, 0, 126, 190}},
    };
    return cases;
}

class WholePictureValues : public testing::TestWithParam<ValueCase> {};

TEST_P(WholePictureValues, MapsEachValue)
{
    const ValueCase& c = GetParam();
    const int width = static_cast<int>(c.before.size());
    Picture pic = FlatPicture(width, 1, c.before);
    Apply(c.routine, pic, 1, width, c.amount);
    EXPECT_EQ(pic.Pixels(), c.after);
    EXPECT_TRUE(pic.CanaryIntact());
}

INSTANTIATE_TEST_SUITE_P(Cases, WholePictureValues, testing::ValuesIn(ValueCases()),
                         test_support::CaseName());

// The run spans rows: a 600 x 400 picture is treated as one. It holds the
// five values below over and over (600 is a multiple of five, so every row
// starts the same way).
TEST(Fade, ApplicationPictureAsOneRun)
{
    constexpr std::uint8_t kBefore[] = {0, 1, 2, 3, 200};
    constexpr std::uint8_t kAfterFadeBy2[] = {0, 0, 0, 1, 198};
    std::vector<std::uint8_t> values(600 * 400);
    for (std::size_t i = 0; i < values.size(); ++i)
        values[i] = kBefore[i % 5];
    Picture pic = FlatPicture(600, 400, values);
    raster::Fade(pic.rows(), 400, 600, 2);
    const std::vector<std::uint8_t> after = pic.Pixels();
    for (std::size_t i = 0; i < values.size(); ++i)
        ASSERT_EQ(after[i], kAfterFadeBy2[i % 5]) << i;
    EXPECT_TRUE(pic.CanaryIntact());
}

struct RepeatCase {
    const char* name;
    Routine routine;
    std::int32_t amount;
    int callsToClear;
};

// Names the case in test listings.
void PrintTo(const RepeatCase& c, std::ostream* os)
{
    *os << c.name;
}

const RepeatCase kRepeatCases[] = {
    {"fade by 4", Routine::Fade, 4, 64},
    {"decay 31", Routine::Decay31, 0, 32},
    {"decay 63", Routine::Decay63, 0, 64},
};

class RepeatedCalls : public testing::TestWithParam<RepeatCase> {};

// Every value reaches 0 after exactly callsToClear calls, and not one call sooner.
TEST_P(RepeatedCalls, ClearEveryValueInTime)
{
    const RepeatCase& c = GetParam();
    Picture pic = FlatPicture(16, 16, AllByteValues());
    for (int call = 1; call <= c.callsToClear; ++call) {
        Apply(c.routine, pic, 16, 16, c.amount);
        const std::vector<std::uint8_t> now = pic.Pixels();
        const bool allZero = std::all_of(now.begin(), now.end(), [](std::uint8_t p) { return p == 0; });
        EXPECT_EQ(allZero, call == c.callsToClear) << "after call " << call;
    }
    EXPECT_TRUE(pic.CanaryIntact());
}

INSTANTIATE_TEST_SUITE_P(Cases, RepeatedCalls, testing::ValuesIn(kRepeatCases), test_support::CaseName());

// A decaying pixel never drops into the band below: it walks down to its floor,
// then 0. The values after each call, worked out by hand.
struct WalkCase {
    const char* name;
    Routine routine;
    std::uint8_t start;
    std::vector<std::uint8_t> afterEachCall;
};

void PrintTo(const WalkCase& c, std::ostream* os)
{
    *os << c.name;
}

const std::vector<WalkCase>& WalkCases()
{
    static const std::vector<WalkCase> cases{
        {"decay 31 from 35", Routine::Decay31, 35, {34, 33, 32, 0, 0}},
        {"decay 31 from 33", Routine::Decay31, 33, {32, 0, 0}},
        {"decay 31 from 3", Routine::Decay31, 3, {2, 1, 0, 0}},
        {"decay 31 from 255", Routine::Decay31, 255, {254, 253, 252, 251, 250}},
        {"decay 31 from 226", Routine::Decay31, 226, {225, 224, 0, 0}},
        {"decay 31 from 64", Routine::Decay31, 64, {0, 0}},
        {"decay 63 from 35 passes 32", Routine::Decay63, 35, {34, 33, 32, 31, 30}},
        {"decay 63 from 66", Routine::Decay63, 66, {65, 64, 0, 0}},
        {"decay 63 from 130", Routine::Decay63, 130, {129, 128, 0}},
        {"decay 63 from 193", Routine::Decay63, 193, {192, 0, 0}},
        {"decay 63 from 96 passes 95", Routine::Decay63, 96, {95, 94, 93}},
        {"decay 63 from 2", Routine::Decay63, 2, {1, 0, 0}},
    };
    return cases;
}

class BandWalk : public testing::TestWithParam<WalkCase> {};

TEST_P(BandWalk, PixelStaysInItsBandUntilZero)
{
    const WalkCase& c = GetParam();
    Picture pic = FlatPicture(1, 2, {c.start, 0});
    for (std::size_t call = 0; call < c.afterEachCall.size(); ++call) {
        Apply(c.routine, pic, 2, 1);
        ASSERT_EQ(pic.at(0, 0), c.afterEachCall[call]) << "after call " << call + 1;
        ASSERT_EQ(pic.at(0, 1), 0) << "after call " << call + 1;
    }
    EXPECT_TRUE(pic.CanaryIntact());
}

INSTANTIATE_TEST_SUITE_P(Cases, BandWalk, testing::ValuesIn(WalkCases()), test_support::CaseName());

TEST(WholePicture, EmptyOrNegativeSizesChangeNothing)
{
    const std::pair<int, int> sizes[] = {{0, 4}, {4, 0}, {-1, 4}, {4, -3}, {0, 0}};
    for (Routine r : {Routine::Fade, Routine::Decay31, Routine::Decay63})
        for (auto [height, width] : sizes) {
            Picture pic(4, 4, 0, 77);
            Apply(r, pic, height, width, 9);
            EXPECT_EQ(pic.ChangedSince(std::vector<std::uint8_t>(16, 77)), Pixels{});
            EXPECT_TRUE(pic.CanaryIntact());
        }
}

// ---------------------------------------------------------------- scalar and vector forms

// The per-byte scalar forms, which the vector kernels are compared with below,
// on values worked out by hand: around 0, the band floors and 255.
TEST(ByteOperations, ScalarFormsGiveTheseValues)
{
    struct FadeRow {
        std::uint8_t amount, before, after;
    } const fades[] = {
        {0, 0, 0},     {0, 255, 255},  {1, 0, 0},     {1, 1, 0},      {1, 2, 1},
        {4, 3, 0},     {4, 4, 0},      {4, 5, 1},     {55, 200, 145}, {127, 128, 1},
        {128, 127, 0}, {200, 255, 55}, {255, 254, 0}, {255, 255, 0},  {254, 255, 1},
    };
    for (const FadeRow& r : fades)
        EXPECT_EQ(raster::detail::FadeBytes{r.amount}.Scalar(r.before), r.after)
            << int{r.before} << " faded by " << int{r.amount};

    struct DecayRow {
        std::uint8_t before, after31, after63;
    } const decays[] = {
        {0, 0, 0},       {1, 0, 0},       {2, 1, 1},     {31, 30, 30},    {32, 0, 31},
        {33, 32, 32},    {63, 62, 62},    {64, 0, 0},    {65, 64, 64},    {96, 0, 95},
        {127, 126, 126}, {128, 0, 0},     {160, 0, 159}, {191, 190, 190}, {192, 0, 0},
        {193, 192, 192}, {223, 222, 222}, {224, 0, 223}, {254, 253, 253}, {255, 254, 254},
    };
    for (const DecayRow& r : decays) {
        EXPECT_EQ(raster::detail::DecayBytes<31>{}.Scalar(r.before), r.after31) << int{r.before};
        EXPECT_EQ(raster::detail::DecayBytes<63>{}.Scalar(r.before), r.after63) << int{r.before};
    }
}

std::vector<std::uint8_t> RandomBytes(std::mt19937& rng, std::size_t n)
{
    std::uniform_int_distribution<int> byte(0, 255);
    std::vector<std::uint8_t> v(n);
    for (auto& b : v)
        b = static_cast<std::uint8_t>(byte(rng));
    return v;
}

// Picture sizes whose runs fall on both sides of every vector and block width,
// mostly not multiples of any.
const std::pair<int, int> kOddSizes[] = {{1, 1},  {3, 5},   {15, 1},  {17, 1},  {31, 1},  {33, 1},
                                         {7, 9},  {13, 11}, {63, 2},  {65, 2},  {127, 1}, {129, 1},
                                         {37, 7}, {255, 3}, {257, 5}, {600, 4}, {601, 3}};

// What the routine does to `run`, one byte at a time through the scalar twin.
std::vector<std::uint8_t> ScalarModel(Routine r, std::int32_t amount, std::vector<std::uint8_t> run)
{
    using namespace raster::detail;
    switch (r) {
    case Routine::Fade:
        TransformRunScalar(run.data(), run.size(), FadeBytes{static_cast<std::uint8_t>(amount & 0xFF)});
        break;
    case Routine::Decay31:
        TransformRunScalar(run.data(), run.size(), DecayBytes<31>{});
        break;
    case Routine::Decay63:
        TransformRunScalar(run.data(), run.size(), DecayBytes<63>{});
        break;
    }
    return run;
}

// The public routines (vectorised) against the scalar twin, over random pictures
// of odd sizes: every routine for every amount 0 .. 511 (the decays ignore it and
// simply see another random picture).
TEST(WholePicture, MatchesScalarTwinOnRandomPictures)
{
    std::mt19937 rng(20261216);
    for (int amount = 0; amount < 512; ++amount)
        for (auto [width, height] : kOddSizes)
            for (Routine r : {Routine::Fade, Routine::Decay31, Routine::Decay63}) {
                const auto before = RandomBytes(rng, static_cast<std::size_t>(width) * height);
                Picture pic = FlatPicture(width, height, before);
                Apply(r, pic, height, width, amount);
                ASSERT_EQ(pic.Pixels(), ScalarModel(r, amount, before))
                    << width << "x" << height << ", routine " << static_cast<int>(r) << ", amount " << amount;
                ASSERT_TRUE(pic.CanaryIntact());
            }
}

// Each vector width of the run kernel against the scalar twin, on bare runs that
// start at every offset from a 64-byte boundary, with a canary byte on each side.
template <int Width, class Op>
void CompareKernel(std::mt19937& rng, Op op, std::size_t n, std::size_t offset)
{
    std::vector<std::uint8_t> buffer = RandomBytes(rng, n + 3 * 64);
    const auto base = reinterpret_cast<std::uintptr_t>(buffer.data());
    const std::size_t start = (64 - base % 64) % 64 + 64 + offset;  // run's offset in buffer
    buffer[start - 1] = rastertest::kCanary;
    buffer[start + n] = rastertest::kCanary;
    std::vector<std::uint8_t> expected = buffer;
    raster::detail::TransformRunScalar(expected.data() + start, n, op);
    raster::detail::TransformRunWith<Width>(buffer.data() + start, n, op);
    ASSERT_EQ(buffer, expected) << "width " << Width << ", length " << n << ", offset " << offset;
}

TEST(RunKernel, EveryWidthMatchesScalarTwin)
{
    std::mt19937 rng(77);
    for (std::size_t n = 0; n <= 400; ++n) {
        const std::size_t offset = n % 64;
        for (int amount = 0; amount < 256; amount += 17) {
            const raster::detail::FadeBytes fade{static_cast<std::uint8_t>(amount)};
            CompareKernel<16>(rng, fade, n, offset);
            CompareKernel<32>(rng, fade, n, offset);
            CompareKernel<64>(rng, fade, n, offset);
        }
        CompareKernel<16>(rng, raster::detail::DecayBytes<31>{}, n, offset);
        CompareKernel<32>(rng, raster::detail::DecayBytes<63>{}, n, offset);
        CompareKernel<64>(rng, raster::detail::DecayBytes<31>{}, n, offset);
        CompareKernel<16>(rng, raster::detail::DecayBytes<63>{}, n, 63 - offset);
        CompareKernel<32>(rng, raster::detail::DecayBytes<31>{}, n, 63 - offset);
        CompareKernel<64>(rng, raster::detail::DecayBytes<63>{}, n, 63 - offset);
    }
}

}  // namespace
