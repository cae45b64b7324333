// The time axis under the picture, worked out by hand: the labels and unit
// word for rates from millihertz to terahertz, sweeps of one sample to a day's,
// with and without a pretrigger; labels that need decimals to stay apart, that
// round half to even as printf does, that lose the sign of a negative zero; the
// scaled labels of sweeps longer than a million seconds, also at the least
// rate; and the readout's time of a column.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <limits>
#include <string>

#include "app/window/time_labels.h"
#include "raster/lines.h"
#include "support/case_name.h"

namespace {

using time_axis::TimeBase;

struct LabelCase {
    const char* name;
    TimeBase base;
    std::array<const char*, time_axis::kTimeLabels> texts;
    const char* unit;
};

void PrintTo(const LabelCase& c, std::ostream* out)
{
    *out << c.name;
}

const LabelCase kCases[] = {
    {"MicrosecondsWithoutTrigger",
     {.rate = 1e6, .samples = 601, .pretrigger = 0},
     {"0", "86", "171", "257", "343", "429", "514", "600"},
     "µs"},
    // A sound card's 10 ms sweep with a tenth before the crossing.
    {"MillisecondsAroundTheCrossing",
     {.rate = 48000, .samples = 480, .pretrigger = 48},
     {"-1", "0", "2", "3", "5", "6", "8", "9"},
     "ms"},
    {"Nanoseconds",
     {.rate = 1e9, .samples = 50, .pretrigger = 5},
     {"-5", "2", "9", "16", "23", "30", "37", "44"},
     "ns"},
    // The largest time, 0.099 ns, is below 1 in every unit: ns, two decimals.
    {"BelowANanosecond",
     {.rate = 1e12, .samples = 100, .pretrigger = 0},
     {"0.00", "0.01", "0.03", "0.04", "0.06", "0.07", "0.08", "0.10"},
     "ns"},
    {"SymmetricNanosecond",
     {.rate = 1e9, .samples = 3, .pretrigger = 1},
     {"-1.0", "-0.7", "-0.4", "-0.1", "0.1", "0.4", "0.7", "1.0"},
     "ns"},
    {"TwoHoursInSeconds",
     {.rate = 1, .samples = 7201, .pretrigger = 0},
     {"0", "1034", "2055", "3089", "4111", "5145", "6166", "7200"},
     "s"},
    {"ADayAtTwoHertzWithPretrigger",
     {.rate = 2, .samples = 86401, .pretrigger = 8640},
     {"-4320", "1882", "8013", "14215", "20345", "26547", "32678", "38880"},
     "s"},
    // Whole seconds would read "0" four times and "1" four times.
    {"DecimalsKeepNeighboursApart",
     {.rate = 1, .samples = 2, .pretrigger = 0},
     {"0.0", "0.1", "0.3", "0.4", "0.6", "0.7", "0.9", "1.0"},
     "s"},
    // -0.1 s reads "0", not "-0"; 8.5 s rounds half to even, as printf does.
    {"NegativeZeroAndHalfToEven",
     {.rate = 10, .samples = 600, .pretrigger = 1},
     {"0", "8", "17", "26", "34", "43", "51", "60"},
     "s"},
    // Every column shows the one sample at time 0: no decimals tell them apart.
    {"OneSampleTakesTheMostDecimals",
     {.rate = 1000, .samples = 1, .pretrigger = 0},
     {"0.000", "0.000", "0.000", "0.000", "0.000", "0.000", "0.000", "0.000"},
     "ns"},
    // 999,999,000 s: labels in millions of seconds.
    {"ThirtyYearsInMillionsOfSeconds",
     {.rate = 1e-3, .samples = 1'000'000, .pretrigger = 0},
     {"0", "144", "285", "429", "571", "715", "856", "1000"},
     "×1e6 s"},
    {"ExactlyAMillionSecondsIsScaled",
     {.rate = 1e-6, .samples = 2, .pretrigger = 0},
     {"0.0", "0.1", "0.3", "0.4", "0.6", "0.7", "0.9", "1.0"},
     "×1e6 s"},
    // 1 / 4.94e-324 = 2.024e323 s overflows a double; the labels stay finite.
    {"LeastRate",
     {.rate = std::numeric_limits<double>::denorm_min(), .samples = 2, .pretrigger = 0},
     {"0", "29", "58", "87", "116", "145", "173", "202"},
     "×1e321 s"},
};

class TimeLabelTest : public testing::TestWithParam<LabelCase> {};

TEST_P(TimeLabelTest, LabelsAndUnit)
{
    const LabelCase& c = GetParam();
    const time_axis::TimeLabelSet set = time_axis::TimeLabels(c.base);
    for (int k = 0; k < time_axis::kTimeLabels; ++k)
        EXPECT_EQ(set.texts[k], c.texts[k]) << "label " << k;
    EXPECT_EQ(set.unit, c.unit);
}

INSTANTIATE_TEST_SUITE_P(Cases, TimeLabelTest, testing::ValuesIn(kCases), test_support::CaseName());

// Labels stand under every second vertical grid line, the first and the last.
TEST(TimeLabelColumns, EverySecondGridLine)
{
    const std::vector<std::int32_t> grid = raster::GridLinePositions(600, 15);
    ASSERT_EQ(grid.size(), 15U);
    for (int k = 0; k < time_axis::kTimeLabels; ++k)
        EXPECT_EQ(time_axis::kTimeLabelColumns[k], grid[2 * k]) << "label " << k;
}

// Neighbouring labels never read the same where the axis spans a nanosecond
// or more (three decimals of its unit then tell them apart), whatever the rate
// and pretrigger; no label outgrows nine characters.
TEST(TimeLabelSpacing, NeighboursDifferOverManyBases)
{
    for (const double rate : {1e-9, 0.3, 1.0, 44100.0, 1e6, 3.3e8, 1e12, 1e15}) {
        for (const std::size_t samples : {2UL, 7UL, 600UL, 601UL, 1'000'000UL}) {
            for (const std::int64_t pretrigger : {std::int64_t{0}, static_cast<std::int64_t>(samples / 2),
                                                  static_cast<std::int64_t>(samples - 1)}) {
                const TimeBase base{.rate = rate, .samples = samples, .pretrigger = pretrigger};
                const time_axis::TimeLabelSet set = time_axis::TimeLabels(base);
                for (const std::string& text : set.texts)
                    EXPECT_LE(text.size(), 9U) << text;
                if (std::max(-time_axis::ColumnTime(0, base), time_axis::ColumnTime(599, base)) < 1e-9)
                    continue;
                EXPECT_EQ(std::adjacent_find(set.texts.begin(), set.texts.end()), set.texts.end())
                    << "rate " << rate << ", N " << samples << ", P " << pretrigger;
            }
        }
    }
}

TEST(ColumnTime, FollowsTheRule)
{
    const TimeBase base{.rate = 48000, .samples = 480, .pretrigger = 48};
    EXPECT_EQ(time_axis::ColumnTime(0, base), -48.0 / 48000);
    EXPECT_EQ(time_axis::ColumnTime(599, base), (479.0 - 48.0) / 48000);
    EXPECT_EQ(time_axis::ColumnTime(120, base), (120.0 * 479.0 / 599.0 - 48.0) / 48000);
}

struct ReadoutCase {
    const char* name;
    TimeBase base;
    std::int32_t column;
    const char* text;
};

void PrintTo(const ReadoutCase& c, std::ostream* out)
{
    *out << c.name;
}

const ReadoutCase kReadoutCases[] = {
    // Columns lie 1.0017 µs apart: whole microseconds.
    {"WholeMicroseconds", {.rate = 1e6, .samples = 601, .pretrigger = 0}, 120, "120"},
    // Columns lie 0.0167 ms apart: two decimals.
    {"CrossingLessAMillisecond", {.rate = 48000, .samples = 480, .pretrigger = 48}, 0, "-1.00"},
    {"CrossingItself", {.rate = 48000, .samples = 480, .pretrigger = 48}, 60, "0.00"},
    // Columns lie 1.67 ms apart in seconds: three decimals.
    {"ThreeDecimalsAtMost", {.rate = 1, .samples = 2, .pretrigger = 0}, 300, "0.501"},
    {"Scaled", {.rate = 1e-3, .samples = 1'000'000, .pretrigger = 0}, 599, "1000"},
};

class ColumnTimeTextTest : public testing::TestWithParam<ReadoutCase> {};

TEST_P(ColumnTimeTextTest, Text)
{
    const ReadoutCase& c = GetParam();
    EXPECT_EQ(time_axis::ColumnTimeText(c.column, c.base), c.text);
}

INSTANTIATE_TEST_SUITE_P(Cases, ColumnTimeTextTest, testing::ValuesIn(kReadoutCases),
                         test_support::CaseName());

}  // namespace
