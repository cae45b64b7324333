// Changes while the stream runs, worked out by hand: each takes effect at the
// next instant to be read (every flag false, the scan from there, Auto counting
// N from there), and events already found keep their sweeps. The drawn channel
// is the ramp y[i] = i; each case is checked against the model too.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/trigger/sweep_cutter.h"
#include "support/case_name.h"
#include "tests/trigger/cutter_driver.h"
#include "tests/trigger/trigger_model.h"

namespace {

using trigger::Edge;
using trigger::Mode;
using trigger::Slope;
using trigger_test::Change;

// One sweep as it must come out. The crossing lies between instants m and m + 1, phi of the way
// across, or at m itself with phi 0 for an Auto event. `done` is the last instant read when the
// sweep is handed over, which is m + 4 for phi 0.5 without pretrigger, as N is 4.
struct Expected {
    std::int64_t m;
    double phi;
    std::int64_t done;
};

struct Case {
    std::string name;
    Edge edge;
    std::vector<double> x;
    std::vector<Change> changes;
    std::vector<Expected> sweeps;
    // Events found whose sweeps the stream is too short to complete.
    std::size_t waitingAtEnd = 0;
};

constexpr std::int64_t kSamples = 4;

Change NewLevel(std::int64_t at, double level)
{
    return Change{at, Change::Kind::Level, level};
}

// With level 0, every even instant starts a rising crossing and every odd one a falling crossing,
// each with phi 0.5.
const std::vector<double> kAlternating{-1, 1, -1, 1, -1, 1, -1, 1, -1, 1, -1, 1};

// In the first case -1 at instant 1 has armed the trigger, but the change before instant 2 clears
// that, so the 1 there is no crossing. Instant 3 arms again and 4 crosses: m = 3, done = 3 + 4 =
// 7. In the Auto case counting starts at 3, so the event falls at 3 + 4 = 7 with phi 0 and needs
// only y[7] to y[10]. The next, at 7 + 1 + 4 = 12, would need instant 15 of a stream that ends at
// 14, so it stays waiting.
const Case kCases[] = {
    {"the same level again disarms",
     Edge{Slope::Rising, 0.0, 0.0, 1, 0, Mode::Normal},
     {-1, -1, 1, -1, 1, 1, 1, 1, 1, 1},
     {NewLevel(2, 0.0)},
     {{3, 0.5, 7}}},
    {"a new level",
     Edge{Slope::Rising, 100.0, 0.0, 1, 0, Mode::Normal},
     {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11},
     {NewLevel(2, 4.5)},
     {{4, 0.5, 8}}},
    {"a new slope",
     Edge{Slope::Rising, 0.0, 0.0, 1, 0, Mode::Normal},
     kAlternating,
     {Change{3, Change::Kind::Slope, 0.0, Slope::Falling}},
     {{0, 0.5, 4}, {3, 0.5, 7}, {5, 0.5, 9}, {7, 0.5, 11}},
     1},
    {"single then rearm",
     Edge{Slope::Rising, 0.0, 0.0, 1, 0, Mode::Single},
     kAlternating,
     {Change{6, Change::Kind::Rearm}},
     {{0, 0.5, 4}, {6, 0.5, 10}}},
    {"auto counts N from the change",
     Edge{Slope::Rising, 0.0, 0.0, 1, 0, Mode::Normal},
     std::vector<double>(15, 0.5),
     {Change{3, Change::Kind::Mode, 0.0, Slope::Rising, Mode::Auto}},
     {{7, 0.0, 10}},
     1},
    {"a change cuts the holdoff short and keeps the waiting sweep",
     Edge{Slope::Rising, 0.0, 0.0, 10, 0, Mode::Normal},
     kAlternating,
     {NewLevel(3, 0.0)},
     {{0, 0.5, 4}, {4, 0.5, 8}}},
    {"a change before the pretrigger scans from P",
     Edge{Slope::Rising, 0.0, 0.0, 1, 2, Mode::Normal},
     {-1, 1, -1, 1, 1, 1, 1, 1},
     {NewLevel(0, 0.0)},
     {{2, 0.5, 4}}},
};

class ChangeCase : public testing::TestWithParam<Case> {};

void ExpectCase(const Case& c, const std::vector<trigger_test::Sweep>& sweeps, std::size_t waiting)
{
    // A wrong count returns from this function here, which keeps the indexing below within both
    // lists.
    ASSERT_EQ(sweeps.size(), c.sweeps.size());
    for (std::size_t i = 0; i < sweeps.size(); ++i) {
        EXPECT_EQ(sweeps[i].event.m, c.sweeps[i].m) << "sweep " << i;
        EXPECT_EQ(sweeps[i].event.phi, c.sweeps[i].phi) << "sweep " << i;
        EXPECT_EQ(sweeps[i].done, c.sweeps[i].done) << "sweep " << i;
        // On the ramp, column 0 shows its own position, base plus phi. With m = 2, a pretrigger of
        // 2 and phi 0.5 it reads 0.5. All the values are small halves, so exact comparison holds.
        EXPECT_EQ(sweeps[i].columns[0],
                  static_cast<double>(sweeps[i].event.m - c.edge.pretrigger) + sweeps[i].event.phi);
    }
    EXPECT_EQ(waiting, c.waitingAtEnd);
}

TEST_P(ChangeCase, SweepsAsWorkedOut)
{
    const Case& c = GetParam();
    const trigger::Cut cut{kSamples, c.edge};
    std::vector<double> y(c.x.size());
    for (std::size_t i = 0; i < y.size(); ++i)
        y[i] = static_cast<double>(i);
    const trigger_test::ModelResult model = trigger_test::Model(cut, c.x, y, c.changes);
    ExpectCase(c, model.sweeps, model.waitingAtEnd);
    // Drive cuts a block short where a change is due, so the block length must not alter any
    // result.
    for (const std::size_t block : {c.x.size(), std::size_t{1}, std::size_t{5}}) {
        SCOPED_TRACE("blocks of " + std::to_string(block));
        // The changes rewrite the cutter's settings, so each run needs a cutter that starts from
        // the case's own.
        trigger::SweepCutter cutter(cut);
        const trigger_test::Driven driven = trigger_test::Drive(
            cutter, c.x, y, [&] { return block; }, c.changes);
        ExpectCase(c, driven.sweeps, driven.waitingAtEnd);
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, ChangeCase, testing::ValuesIn(kCases), test_support::CaseName());

TEST(Changes, SettingsFollowTheChanges)
{
    trigger::SweepCutter cutter(trigger::Cut{kSamples, Edge{Slope::Rising, 0.0, 0.0, 1, 0, Mode::Single}});
    const std::vector<double> x{-1, 1, 1, 1, 1};
    // The crossing at m = 0 has phi 0.5, so its sweep needs instant 4, the fifth and last one
    // offered.
    EXPECT_EQ(cutter.Offer(x, x), 5U);
    EXPECT_TRUE(cutter.SingleDone());
    cutter.SetLevel(2.0);
    cutter.SetSlope(Slope::Either);
    EXPECT_TRUE(cutter.SingleDone()) << "only Rearm or a new mode scans again";
    cutter.Rearm();
    EXPECT_FALSE(cutter.SingleDone());
    cutter.SetMode(Mode::Auto);
    // std::get throws if the cut is no longer an Edge, so a change that replaced the variant's
    // alternative would fail here too.
    const Edge& edge = std::get<Edge>(cutter.Settings().how);
    EXPECT_EQ(edge.level, 2.0);
    EXPECT_EQ(edge.slope, Slope::Either);
    EXPECT_EQ(edge.mode, Mode::Auto);
}

TEST(Changes, AutoEventsAreNamed)
{
    trigger::SweepCutter cutter(trigger::Cut{kSamples, Edge{Slope::Rising, 0.0, 0.0, 1, 0, Mode::Auto}});
    const std::vector<double> flat(9, 0.5);
    EXPECT_EQ(cutter.Offer(flat, flat), 8U);  // the event at 4, its sweep complete at 7
    EXPECT_TRUE(cutter.LastEventWasAuto());
    const std::vector<double> x{-1, 1, 1, 1, 1};
    trigger::Columns columns;
    // The finished sweep must be taken first, because Offer reads nothing while one waits.
    EXPECT_TRUE(cutter.NextSweep(columns));
    // The stream goes on at instant 8: -1 arms there and 1 crosses at 9, giving m = 8 and a sweep
    // that is complete at 12, the fifth value.
    EXPECT_EQ(cutter.Offer(x, x), 5U);
    EXPECT_FALSE(cutter.LastEventWasAuto());
}

}  // namespace
