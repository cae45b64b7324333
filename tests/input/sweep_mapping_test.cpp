// Where the values of a user's sweep land: rows worked out by hand for values
// and ranges at the picture's edges and at the rounding's half-way points, the
// columns' positions in sweeps of several lengths, and the deposits against a
// simple model of the picture.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <vector>

#include "app/input/sweep_mapping.h"
#include "support/case_name.h"

namespace {

using input::kNotDrawn;
using input::ValueRange;

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr ValueRange kDefault{};

struct RowCase {
    const char* name;
    double v;
    ValueRange range;
    std::int32_t row;  // kNotDrawn: left out
};

void PrintTo(const RowCase& c, std::ostream* out)
{
    *out << c.name;
}

// 200 w + 0.5 is noted for each; the row is 100 + its floor.
const RowCase kRows[] = {
    {"ZeroOnRow100", 0.0, kDefault, 100},                          // 0.5
    {"OneOnRow300", 1.0, kDefault, 300},                           // 200.5
    {"PeakOfTheStepOnRow315", 1.0761, kDefault, 315},              // 215.72
    {"NegativeRoundsDownNotTowardZero", -0.25, kDefault, 50},      // -49.5: floor -50, not -49
    {"JustBelowZeroIsRow99", -0.0025, kDefault, 99},               // -4.4e-16: floor -1
    {"JustAboveAHalfStaysBelow", 0.0025, kDefault, 100},           // 0.99999999999998934
    {"BottomOfThePictureIsRow0", -0.5, kDefault, 0},               // -99.5
    {"AlmostAStepBelowTheBottomStillRow0", -0.5025, kDefault, 0},  // -99.99999999999999
    {"BelowTheBottomIsLeftOut", -0.503, kDefault, kNotDrawn},      // -100.1: row -1
    {"Row398IsTheTopmostBlock", 1.49, kDefault, 398},              // 298.5
    {"Row399WouldHaveNoRowAbove", 1.4925, kDefault, kNotDrawn},    // 299.0 exactly
    {"TopOfTheRangeIsOffThePicture", 1.5, kDefault, kNotDrawn},    // 300.5: row 400
    {"OtherRangeMiddle", 5.0, ValueRange{0, 10}, 200},             // 100.5
    {"OtherRangeBottom", 0.0, ValueRange{0, 10}, 0},               // -99.5
    {"OtherRangeJustUnderTheHalf", 9.95, ValueRange{0, 10}, 398},  // 298.49999999999994
    {"OtherRangeOnTheHalf", 9.975, ValueRange{0, 10}, kNotDrawn},  // 299.5: row 399
    {"WideRange", 250.0, ValueRange{-1000, 1000}, 250},            // 150.5
    {"TinyRange", -3.2e-6, ValueRange{-1e-5, 1e-5}, 136},          // 36.50000000000001
    {"NaNIsLeftOut", kNaN, kDefault, kNotDrawn},
    {"InfinityIsLeftOut", kInf, kDefault, kNotDrawn},
    {"MinusInfinityIsLeftOut", -kInf, kDefault, kNotDrawn},
    {"HugeValueIsLeftOut", 1e308, kDefault, kNotDrawn},
    {"HugeNegativeValueIsLeftOut", -1e308, kDefault, kNotDrawn},
    // hi - lo overflows to infinity, and so does 2 (v - lo): w is NaN.
    {"RangeWiderThanADoubleIsLeftOut", 0.0, ValueRange{-1e308, 1e308}, kNotDrawn},
};

class SampleRowTest : public ::testing::TestWithParam<RowCase> {};

TEST_P(SampleRowTest, IsTheRowWorkedOutByHand)
{
    const RowCase& c = GetParam();
    EXPECT_EQ(input::SampleRow(c.v, c.range), c.row);
}

INSTANTIATE_TEST_SUITE_P(Values, SampleRowTest, ::testing::ValuesIn(kRows), test_support::CaseName());

// ---- columns ----

TEST(ColumnValueTest, OneValueIsShownInEveryColumn)
{
    const std::vector<double> s{0.75};
    for (std::int32_t j : {0, 1, 300, 599})
        EXPECT_EQ(input::ColumnValue(s, j), 0.75) << "column " << j;
}

TEST(ColumnValueTest, SixHundredValuesAreOnePerColumn)
{
    std::vector<double> s(600);
    for (std::size_t i = 0; i < s.size(); ++i)
        s[i] = static_cast<double>(i) * 0.001 - 0.3;
    for (std::int32_t j = 0; j < 600; ++j)
        EXPECT_EQ(input::ColumnValue(s, j), s[j]) << "column " << j;
}

TEST(ColumnValueTest, TwoValuesAreJoinedByAStraightLine)
{
    const std::vector<double> s{0.0, 599.0};
    // p = j / 599, v = 0 + p (599 - 0): j itself, up to the rounding of p.
    EXPECT_EQ(input::ColumnValue(s, 0), 0.0);
    EXPECT_EQ(input::ColumnValue(s, 599), 599.0);
    for (std::int32_t j = 1; j < 599; ++j)
        EXPECT_NEAR(input::ColumnValue(s, j), j, 1e-12) << "column " << j;
    // Column 1: p = 1/599 rounded, f = p, v = f * 599.
    EXPECT_EQ(input::ColumnValue(s, 1), (1.0 / 599.0) * 599.0);
}

TEST(ColumnValueTest, LongSweepsAreSampledBetweenTheirValues)
{
    // 1199 values: column j shows position 2j exactly.
    std::vector<double> s(1199);
    for (std::size_t i = 0; i < s.size(); ++i)
        s[i] = std::sin(static_cast<double>(i));
    for (std::int32_t j = 0; j < 600; ++j)
        EXPECT_EQ(input::ColumnValue(s, j), s[2 * j]) << "column " << j;
    // 1200 values: p = j 1199 / 599, between two values.
    s.push_back(0.5);
    const double p = 7.0 * 1199.0 / 599.0;  // 14.0116...
    const double f = p - 14.0;
    EXPECT_EQ(input::ColumnValue(s, 7), s[14] + f * (s[15] - s[14]));
}

TEST(ColumnValueTest, ANaNNextToTheColumnIsOnlyUsedWhenTheColumnFallsBetween)
{
    // Three values: columns 0, 299.5 (no column), 599 land on them exactly.
    const std::vector<double> s{1.0, kNaN, 2.0};
    EXPECT_EQ(input::ColumnValue(s, 0), 1.0);
    EXPECT_EQ(input::ColumnValue(s, 599), 2.0);
    EXPECT_TRUE(std::isnan(input::ColumnValue(s, 1)));
    EXPECT_TRUE(std::isnan(input::ColumnValue(s, 598)));
}

// The mapper's kept positions give what the column rule gives, across
// changes of length.
TEST(SweepMapperTest, RowsAreTheColumnRuleForEveryLength)
{
    const ValueRange range{-2.0, 3.0};
    input::SweepMapper mapper(range);
    std::mt19937_64 random(20261217);
    std::uniform_real_distribution<double> value(-3.0, 4.0);
    for (std::size_t length : {1u, 2u, 599u, 600u, 601u, 1000u, 2u, 12345u, 1u}) {
        std::vector<double> s(length);
        for (double& x : s)
            x = value(random);
        std::array<std::int32_t, input::kColumns> rows;
        mapper.Map(s, rows);
        for (std::int32_t j = 0; j < input::kColumns; ++j)
            ASSERT_EQ(rows[j], input::SampleRow(input::ColumnValue(s, j), range))
                << "length " << length << ", column " << j;
    }
}

// The same with the values that the row rule treats apart: not finite, far off
// the picture, on and next to the bounds of rows, in ranges that overflow.
TEST(SweepMapperTest, RowsAreTheColumnRuleForValuesAtTheEdges)
{
    std::vector<double> edges = {kNaN, kInf, -kInf, 1e308, -1e308, 0.0, -0.0, 5e-324};
    // Next to the first value of every row of the default range: w = (y - 100.5) / 200.
    for (int y = -2; y <= 401; ++y) {
        const double v = (y - 100.5) / 200.0;
        edges.insert(edges.end(), {v, std::nextafter(v, -kInf), std::nextafter(v, kInf)});
    }
    std::mt19937_64 random(17);
    const ValueRange ranges[] = {kDefault, {0, 10}, {-1e308, 1e308}, {-1e-300, 1e-300}, {1e15, 1e15 + 1}};
    for (const ValueRange& range : ranges) {
        input::SweepMapper mapper(range);
        for (std::size_t length : {600u, 1000u, 37u}) {
            for (int round = 0; round < 20; ++round) {
                std::vector<double> s(length);
                for (double& x : s)
                    x = edges[random() % edges.size()];
                std::array<std::int32_t, input::kColumns> rows;
                mapper.Map(s, rows);
                for (std::int32_t j = 0; j < input::kColumns; ++j)
                    ASSERT_EQ(rows[j], input::SampleRow(input::ColumnValue(s, j), range))
                        << "range " << range.lo << ".." << range.hi << ", length " << length << ", column "
                        << j;
            }
        }
    }
}

// ---- deposits ----

constexpr int kWidth = 600;
constexpr int kHeight = 400;

struct Picture {
    std::vector<std::uint8_t> pixels = std::vector<std::uint8_t>(kWidth * kHeight);
    std::array<std::uint8_t*, kHeight> rows{};
    Picture()
    {
        for (int y = 0; y < kHeight; ++y)
            rows[y] = pixels.data() + y * kWidth;
    }
};

TEST(DepositSweepTest, AddsEightToTheBlockOfEveryDrawnSampleAndClipsTheLastColumn)
{
    std::mt19937 random(7);
    std::uniform_int_distribution<int> pixel(0, 255);
    std::uniform_int_distribution<int> row(0, 398);
    std::bernoulli_distribution drawn(0.75);
    for (int round = 0; round < 20; ++round) {
        Picture picture;
        for (std::uint8_t& p : picture.pixels)
            p = static_cast<std::uint8_t>(pixel(random));
        std::vector<std::uint8_t> model = picture.pixels;
        std::array<std::int32_t, input::kColumns> rows;
        for (std::int32_t& y : rows)
            y = drawn(random) ? row(random) : kNotDrawn;
        for (int j = 0; j < kWidth; ++j) {
            if (rows[j] == kNotDrawn)
                continue;
            for (int dy = 0; dy < 2; ++dy)
                for (int dx = 0; dx < 2 && j + dx < kWidth; ++dx) {
                    std::uint8_t& p = model[static_cast<std::size_t>(rows[j] + dy) * kWidth + j + dx];
                    p = static_cast<std::uint8_t>(std::min(p + 8, 255));
                }
        }
        input::DepositSweep(picture.rows.data(), rows);
        ASSERT_EQ(picture.pixels, model) << "round " << round;
    }
}

TEST(DepositSweepTest, ColumnZeroAndTheCornersAreDrawn)
{
    Picture picture;
    std::array<std::int32_t, input::kColumns> rows;
    rows.fill(kNotDrawn);
    rows[0] = 0;
    rows[599] = 398;
    input::DepositSweep(picture.rows.data(), rows);
    const auto at = [&](int x, int y) { return picture.pixels[static_cast<std::size_t>(y) * kWidth + x]; };
    EXPECT_EQ(at(0, 0), 8);
    EXPECT_EQ(at(1, 0), 8);
    EXPECT_EQ(at(0, 1), 8);
    EXPECT_EQ(at(1, 1), 8);
    EXPECT_EQ(at(599, 398), 8);
    EXPECT_EQ(at(599, 399), 8);
    EXPECT_EQ(std::count(picture.pixels.begin(), picture.pixels.end(), 8), 6);
}

}  // namespace
