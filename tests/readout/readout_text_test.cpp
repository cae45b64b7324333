// The readout's line: row values of ranges in fixed and exponent notation and
// the positions of sweeps of several lengths, worked out by hand; and, for
// seeded random ranges, rows and sweep lengths, that every value as written
// lies on its own row again by the drawing rule and every position as written
// tells its column from the next.

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <random>
#include <string>

#include "app/input/sweep_mapping.h"
#include "app/window/readout_text.h"
#include "support/case_name.h"

namespace {

struct RowCase {
    const char* name;
    input::ValueRange range;
    int row;
    const char* text;
};

void PrintTo(const RowCase& c, std::ostream* out)
{
    *out << c.name;
}

// Row y names v = lo + (w + 0.5) (hi - lo) / 2 at w = (y - 100) / 200, with
// decimals d, the fewest with 10^(lead - d) <= (hi - lo) / 800.
const RowCase kRowCases[] = {
    // -0.5 .. 1.5: v = w; half a row is 0.0025, so three decimals.
    {"DefaultRangeRow100IsZero", {-0.5, 1.5}, 100, "0.000"},
    {"DefaultRangeBottomRow", {-0.5, 1.5}, 0, "-0.500"},
    {"DefaultRangeTopRow", {-0.5, 1.5}, 399, "+1.495"},
    {"DefaultRangeRow150", {-0.5, 1.5}, 150, "+0.250"},
    {"DefaultRangeRow99", {-0.5, 1.5}, 99, "-0.005"},
    // -4 .. 12: v = -4 + 8 (w + 0.5); half a row is 0.02, so two decimals.
    {"WholeRangeRow150", {-4, 12}, 150, "+2.00"},
    {"WholeRangeRow101", {-4, 12}, 101, "+0.04"},
    {"WholeRangeBottomRow", {-4, 12}, 0, "-4.00"},
    {"WholeRangeTopRow", {-4, 12}, 399, "+11.96"},
    // 0 .. 5: half a row is 0.00625, three decimals.
    {"ZeroToFiveRow140", {0, 5}, 140, "+1.750"},
    // 1000 .. 1001: below 10,000, fixed; half a row is 0.00125, three decimals.
    // Row 100 lies a quarter of the way up, row 200 halfway.
    {"NarrowRangeFarFromZeroRow100", {1000, 1001}, 100, "+1000.250"},
    {"NarrowRangeFarFromZeroRow200", {1000, 1001}, 200, "+1000.500"},
    // 0 .. 1e6: exponent notation, leading exponent 6, half a row 1250: 10^(6-3).
    {"MillionsRow200", {0, 1e6}, 200, "+5.000e5"},
    {"MillionsBottomRowIsZero", {0, 1e6}, 0, "0"},
    {"MillionsTopRow", {0, 1e6}, 399, "+9.975e5"},
    {"MillionsRow1", {0, 1e6}, 1, "+2.500e3"},
    // 0 .. 0.0004: exponent notation, leading exponent -4, half a row 5e-7: 10^(-4-3).
    {"TinyRow100", {0, 0.0004}, 100, "+1.000e-4"},
    {"TinyTopRow", {0, 0.0004}, 399, "+3.990e-4"},
    {"TinyRow1", {0, 0.0004}, 1, "+1.000e-6"},
    // -1e6 .. 1e6: half a row is 2500, still 10^(6-3) = 1000; row 200 is zero.
    {"SymmetricMillionsRow200", {-1e6, 1e6}, 200, "0"},
    {"SymmetricMillionsRow300", {-1e6, 1e6}, 300, "+5.000e5"},
    {"SymmetricMillionsTopRow", {-1e6, 1e6}, 399, "+9.950e5"},
    // -1.7e308 .. 1.7e308: (hi - lo) / 2 is 1.7e308 and (w + 0.5) times it
    // overflows above row 200: v = lo (1 - t) + hi t, t = (w + 0.5) / 2; half a
    // row 4.25e305, 10^(308-3). Row 399: t = 0.9975, v = 0.995 hi.
    {"LargestDoublesTopRow", {-1.7e308, 1.7e308}, 399, "+1.692e308"},
    {"LargestDoublesRow300", {-1.7e308, 1.7e308}, 300, "+8.500e307"},
    {"LargestDoublesBottomRow", {-1.7e308, 1.7e308}, 0, "-1.700e308"},
};

class RowValueTextTest : public ::testing::TestWithParam<RowCase> {};

TEST_P(RowValueTextTest, IsTheTextWorkedOutByHand)
{
    EXPECT_EQ(RowValueText(GetParam().row, GetParam().range), GetParam().text);
}

INSTANTIATE_TEST_SUITE_P(Cases, RowValueTextTest, ::testing::ValuesIn(kRowCases), test_support::CaseName());

struct LineCase {
    const char* name;
    input::ValueRange range;
    int column;
    int row;
    int intensity;
    std::size_t sweepLength;
    const char* text;
};

void PrintTo(const LineCase& c, std::ostream* out)
{
    *out << c.name;
}

// Column j of a sweep of N values shows p = j (N - 1) / 599, with the fewest
// decimals d (at most 3) with 10^-d <= (N - 1) / 599.
const LineCase kLineCases[] = {
    {"ProgramsOwnSweeps", {-0.5, 1.5}, 120, 150, 37, 0, "Value +0.250, column 120, intensity 37"},
    {"GridPixel", {-0.5, 1.5}, 0, 0, 1, 0, "Value -0.500, column 0, intensity 1"},
    {"Saturated", {-0.5, 1.5}, 599, 399, 255, 0, "Value +1.495, column 599, intensity 255"},
    // 120 * 200 / 599 = 40.067; (N - 1) / 599 = 0.334: one decimal.
    {"SweepOf201Values",
     {-4, 12},
     120,
     150,
     37,
     201,
     "Value +2.00, column 120 (position 40.1 of 201 values), intensity 37"},
    // (N - 1) / 599 = 1: whole positions, the column itself.
    {"SweepOf600Values",
     {-4, 12},
     599,
     150,
     0,
     600,
     "Value +2.00, column 599 (position 599 of 600 values), intensity 0"},
    // 999 / 599 = 1.668: whole positions, rounded.
    {"SweepOf1000Values",
     {-4, 12},
     1,
     150,
     0,
     1000,
     "Value +2.00, column 1 (position 2 of 1000 values), intensity 0"},
    // 300 / 599 = 0.50083; 1 / 599 = 0.00167: three decimals.
    {"SweepOfTwoValues",
     {-4, 12},
     300,
     150,
     8,
     2,
     "Value +2.00, column 300 (position 0.501 of 2 values), intensity 8"},
    {"SweepOfOneValue",
     {-4, 12},
     300,
     150,
     8,
     1,
     "Value +2.00, column 300 (position 0 of 1 values), intensity 8"},
};

class ReadoutTextTest : public ::testing::TestWithParam<LineCase> {};

TEST_P(ReadoutTextTest, IsTheLineWorkedOutByHand)
{
    const LineCase& c = GetParam();
    EXPECT_EQ(ReadoutText(c.column, c.row, c.intensity, c.range, c.sweepLength), c.text);
}

INSTANTIATE_TEST_SUITE_P(Cases, ReadoutTextTest, ::testing::ValuesIn(kLineCases), test_support::CaseName());

// --unit after the value, and with a sample rate the column's time in the time
// axis's unit: column 0 of 480-sample sweeps at 48 kHz with 48 before the
// crossing is -1 ms, columns 0.0167 ms apart (two decimals).
TEST(ReadoutUnitsTest, UnitAfterTheValueAndTheColumnsTime)
{
    const time_axis::TimeBase base{.rate = 48000, .samples = 480, .pretrigger = 48};
    EXPECT_EQ(ReadoutText(0, 150, 37, {}, 0, ReadoutUnits{.unit = "V", .time = base}),
              "Value +0.250 V, time -1.00 ms, column 0, intensity 37");
    EXPECT_EQ(ReadoutText(0, 150, 37, {}, 0, ReadoutUnits{.unit = "µV"}),
              "Value +0.250 µV, column 0, intensity 37");
    EXPECT_EQ(ReadoutText(599, 150, 37, {}, 480, ReadoutUnits{.time = base}),
              "Value +0.250, time 8.98 ms, column 599 (position 479.0 of 480 values), intensity 37");
    EXPECT_EQ(ReadoutText(0, 150, 37, {}, 0, ReadoutUnits{}), "Value +0.250, column 0, intensity 37")
        << "without either option, the line as before";
}

double ReadBack(const std::string& text)
{
    const char* first = text.data() + (text[0] == '+' ? 1 : 0);
    double value = std::nan("");
    const auto read = std::from_chars(first, text.data() + text.size(), value);
    EXPECT_EQ(read.ptr, text.data() + text.size()) << text;
    return value;
}

// The drawing rule, without leaving out the rows that have no room for a block.
double DrawnRow(double v, const input::ValueRange& range)
{
    const double w = -0.5 + 2.0 * (v - range.lo) / (range.hi - range.lo);
    return 100.0 + std::floor(200.0 * w + 0.5);
}

// A range of random position and width, over many orders of magnitude.
input::ValueRange RandomRange(std::mt19937_64& random)
{
    std::uniform_real_distribution<double> exponent(-8.0, 8.0);
    std::uniform_real_distribution<double> unit(-1.0, 1.0);
    const double width = std::pow(10.0, exponent(random)) * (1.0 + std::abs(unit(random)));
    // The low end: around zero, or far from it compared with the width.
    const double lo = unit(random) * width * std::pow(10.0, std::uniform_int_distribution<int>(0, 5)(random));
    return {lo, lo + width};
}

TEST(ReadoutValueTest, EveryValueAsWrittenLiesOnItsRowByTheDrawingRule)
{
    std::mt19937_64 random(2222);
    for (int k = 0; k < 2000; ++k) {
        const input::ValueRange range = RandomRange(random);
        if (!(range.lo < range.hi))
            continue;
        for (int y = 0; y < 400; ++y) {
            const std::string text = RowValueText(y, range);
            ASSERT_EQ(DrawnRow(ReadBack(text), range), y)
                << text << " in " << range.lo << " .. " << range.hi << ", row " << y;
            if (y < 399) {
                ASSERT_EQ(input::SampleRow(ReadBack(text), range), y) << text;
            }
        }
    }
}

TEST(ReadoutPositionTest, EveryPositionAsWrittenIsNearestToItsColumnsAndDiffersFromTheNext)
{
    std::mt19937_64 random(2223);
    std::uniform_int_distribution<std::size_t> length(2, 5000);
    const auto position = [](const std::string& line) {
        const std::size_t at = line.find("(position ") + 10;
        return line.substr(at, line.find(' ', at) - at);
    };
    for (int k = 0; k < 300; ++k) {
        const std::size_t n = length(random);
        std::string previous;
        for (int j = 0; j < 600; ++j) {
            const std::string text = position(ReadoutText(j, 100, 0, {}, n));
            const double exact = static_cast<double>(j) * static_cast<double>(n - 1) / 599.0;
            const std::size_t point = text.find('.');
            const int decimals = point == std::string::npos ? 0 : static_cast<int>(text.size() - point - 1);
            ASSERT_LE(std::abs(ReadBack(text) - exact), 0.5 * std::pow(10.0, -decimals) * (1 + 1e-9))
                << text << " for column " << j << " of " << n;
            ASSERT_NE(text, previous) << "columns " << j - 1 << " and " << j << " of " << n;
            previous = text;
        }
    }
}

}  // namespace
