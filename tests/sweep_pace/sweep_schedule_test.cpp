// When the sweeps of a paced loop are due, on a clock of the test's own: a loop
// that takes each sweep when it is due, one that wakes late, one held up for a
// while, and a change of rate; and how many sweeps make a group.

#include <gtest/gtest.h>

#include <vector>

#include "app/pace/sweep_schedule.h"

namespace {

using Clock = SweepSchedule::Clock;
using std::chrono::microseconds;
using std::chrono::milliseconds;
using std::chrono::nanoseconds;

const Clock::time_point t0 = Clock::time_point{} + std::chrono::hours(1);

// Takes `count` sweeps, each `lateBy` after it fell due; the due times seen.
std::vector<Clock::time_point> TakeSweeps(SweepSchedule& schedule, int count, Clock::duration lateBy)
{
    std::vector<Clock::time_point> due;
    for (int i = 0; i < count; ++i) {
        due.push_back(schedule.Due());
        schedule.Take(schedule.Due() + lateBy);
    }
    return due;
}

struct RateCase {
    const char* name;
    std::int32_t rate;
    nanoseconds period;
};

class PeriodTest : public ::testing::TestWithParam<RateCase> {};

// Sweep k after the start is due at k / rate seconds: the first one period
// after the start, each one period after the one before, with no drift when the
// period is not a whole number of nanoseconds.
TEST_P(PeriodTest, SweepKIsDueKPeriodsAfterTheStart)
{
    const RateCase& c = GetParam();
    SweepSchedule schedule;
    schedule.Restart(c.rate, t0);
    EXPECT_EQ(schedule.Rate(), c.rate);
    const std::vector<Clock::time_point> due = TakeSweeps(schedule, 3 * c.rate + 1, nanoseconds(0));
    for (std::size_t k = 1; k <= due.size(); ++k) {
        const nanoseconds expected{static_cast<std::int64_t>(k) * 1'000'000'000 / c.rate};
        ASSERT_EQ(due[k - 1] - t0, expected) << "sweep " << k;
    }
    EXPECT_EQ(due[0] - t0, c.period);
    // Three seconds' worth of sweeps ends exactly on the third second.
    EXPECT_EQ(due[static_cast<std::size_t>(3 * c.rate) - 1] - t0, std::chrono::seconds(3));
}

INSTANTIATE_TEST_SUITE_P(Rates, PeriodTest,
                         ::testing::Values(RateCase{"Hundred", 100, milliseconds(10)},
                                           RateCase{"Thousand", 1000, milliseconds(1)},
                                           RateCase{"TenThousand", 10000, microseconds(100)},
                                           RateCase{"Three", 3, nanoseconds(333'333'333)},
                                           RateCase{"One", 1, std::chrono::seconds(1)}),
                         [](const auto& info) { return std::string(info.param.name); });

// Waking up late (timers have millisecond resolution) does not push the later
// sweeps back: they stay on the grid of the start, so the rate holds.
TEST(SweepSchedule, LateWakeUpsWithinTheBacklogKeepTheGrid)
{
    SweepSchedule schedule;
    schedule.Restart(10000, t0);
    const std::vector<Clock::time_point> due = TakeSweeps(schedule, 1000, microseconds(900));
    for (std::size_t k = 1; k <= due.size(); ++k)
        ASSERT_EQ(due[k - 1] - t0, microseconds(100 * static_cast<long>(k))) << "sweep " << k;
}

// Held up (a dialog was open) for longer than the backlog allows: one sweep
// right away, then the pace anew from it, instead of a burst of catching up.
TEST(SweepSchedule, ALongHoldDropsTheBacklogAndStartsAnew)
{
    SweepSchedule schedule;
    schedule.Restart(100, t0);
    TakeSweeps(schedule, 5, nanoseconds(0));  // sweeps 1 .. 5 at 10 .. 50 ms
    const Clock::time_point back = t0 + std::chrono::seconds(5);
    ASSERT_LE(schedule.Due(), back);
    schedule.Take(back);
    EXPECT_EQ(schedule.Due(), back + milliseconds(10));
}

// Just within the backlog: the sweeps that came due are drawn back to back.
TEST(SweepSchedule, ABacklogWithinTheLimitIsCaughtUp)
{
    SweepSchedule schedule;
    schedule.Restart(1000, t0);
    const Clock::time_point late =
        t0 + milliseconds(1) + SweepSchedule::kMaxBacklog;  // sweep 1 fell due at 1 ms
    int drawn = 0;
    while (schedule.Due() <= late) {
        schedule.Take(late);
        ++drawn;
    }
    EXPECT_EQ(drawn, 1 + static_cast<int>(SweepSchedule::kMaxBacklog / milliseconds(1)));
    EXPECT_EQ(schedule.Due() - t0, milliseconds(drawn + 1));
}

TEST(SweepSchedule, ANewRateCountsFromTheMomentOfTheChange)
{
    SweepSchedule schedule;
    schedule.Restart(100, t0);
    TakeSweeps(schedule, 3, nanoseconds(0));
    const Clock::time_point change = t0 + milliseconds(37);
    schedule.Restart(1000, change);
    EXPECT_EQ(schedule.Rate(), 1000);
    EXPECT_EQ(schedule.Due(), change + milliseconds(1));
    schedule.Restart(100, change);
    EXPECT_EQ(schedule.Due(), change + milliseconds(10));
}

TEST(SweepSchedule, UnlimitedHasEverySweepDueAtOnce)
{
    SweepSchedule schedule;
    schedule.Restart(0, t0);
    EXPECT_EQ(schedule.Rate(), 0);
    EXPECT_EQ(schedule.Due(), t0);
    schedule.Take(t0 + milliseconds(3));
    EXPECT_EQ(schedule.Due(), t0 + milliseconds(3));
}

// The n-th next sweep is on the same grid as the next one, wherever the
// schedule stands.
TEST(SweepSchedule, DueAfterCountsFromTheNextSweep)
{
    SweepSchedule schedule;
    schedule.Restart(3, t0);
    EXPECT_EQ(schedule.DueAfter(1), schedule.Due());
    EXPECT_EQ(schedule.DueAfter(3) - t0, std::chrono::seconds(1));
    TakeSweeps(schedule, 2, milliseconds(5));
    EXPECT_EQ(schedule.DueAfter(1), schedule.Due());
    EXPECT_EQ(schedule.DueAfter(4) - t0, nanoseconds(2'000'000'000));
    EXPECT_EQ(schedule.DueAfter(2) - t0, nanoseconds(1'333'333'333));
    schedule.Restart(0, t0);
    EXPECT_EQ(schedule.DueAfter(5), t0);
}

struct GroupCase {
    const char* name;
    std::int32_t rate;
    nanoseconds least;
    nanoseconds most;
    std::int64_t sweeps;
};

class GroupTest : public ::testing::TestWithParam<GroupCase> {};

TEST_P(GroupTest, IsTheFewestSweepsThatSpanTheLeastUnlessThatPassesTheMost)
{
    const GroupCase& c = GetParam();
    SweepSchedule schedule;
    schedule.Restart(c.rate, t0);
    EXPECT_EQ(schedule.SweepsPerGroup(c.least, c.most), c.sweeps);
}

// Mostly the loop's spans, 17 to 21 ms; the spans of each sweep count in the
// comments.
constexpr nanoseconds k17 = milliseconds(17);
constexpr nanoseconds k21 = milliseconds(21);

INSTANTIATE_TEST_SUITE_P(
    Rates, GroupTest,
    ::testing::Values(
        GroupCase{"Unlimited", 0, k17, k21, 1}, GroupCase{"One", 1, k17, k21, 1},
        GroupCase{"Fifty", 50, k17, k21, 1},                          // 20 ms
        GroupCase{"SixtyWouldPassTheMostWithTwo", 60, k17, k21, 1},   // 16.7, 33.3
        GroupCase{"EightyWouldPassTheMostWithTwo", 80, k17, k21, 1},  // 12.5, 25
        GroupCase{"NinetySix", 96, k17, k21, 2},                      // 20.8
        GroupCase{"Hundred", 100, k17, k21, 2},                       // 20
        GroupCase{"HundredTwentyTakesOneFewer", 120, k17, k21, 2},    // 16.7, 25
        GroupCase{"HundredFifty", 150, k17, k21, 3},                  // 20
        GroupCase{"Thousand", 1000, k17, k21, 17}, GroupCase{"TenThousand", 10000, k17, k21, 170},
        GroupCase{"ExactlyTheLeastIsEnough", 100, milliseconds(20), k21, 2},
        GroupCase{"JustShortOfTheLeastTakesOneMore", 100, milliseconds(20) + nanoseconds(1), milliseconds(30),
                  3},
        GroupCase{"ExactlyTheMostIsKept", 100, milliseconds(15), milliseconds(20), 2},
        GroupCase{"JustPastTheMostIsNot", 100, milliseconds(15), milliseconds(20) - nanoseconds(1), 1},
        GroupCase{"LargestRateWithoutOverflow", 2'147'483'647, k17, k21, 36'507'222}),  // ceil(.017 r)
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
