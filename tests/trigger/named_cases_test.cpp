// Streams worked out by hand: each case's events (m, phi), the instant at which
// each sweep is complete, and some column values. The drawn channel is the ramp
// y[i] = i, so that column j of an event with base b shows b + o_j where that
// sum is exact (column 0: b + phi). Each case is offered whole, one instant at a
// time and in blocks of three, and checked against the model too.

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "app/trigger/sweep_cutter.h"
#include "support/case_name.h"
#include "tests/trigger/cutter_driver.h"
#include "tests/trigger/trigger_model.h"

namespace {

using trigger::Cut;
using trigger::Edge;
using trigger::Mode;
using trigger::Slope;

// As a sample, NaN makes every ordered comparison false, so it can neither arm the trigger nor
// complete a crossing.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

// For a crossing of level L, phi is (L - x[m]) / (x[m + 1] - x[m]); the tables spell that quotient
// out where it is not a round number, so that the expected double is rounded the same way. For
// Auto, periodic and free-running sweeps, m + phi is simply the start time. `done` is the last
// instant read when the sweep came out.
struct Expected {
    std::int64_t m;
    double phi;
    std::int64_t done;
};

// Expects the value v in column j of the sweep with that index, counted in order of output. Column
// 0 is the sweep's left edge and 599 its right edge.
struct ColumnCheck {
    std::size_t sweep;
    std::size_t j;
    double v;
};

struct Case {
    std::string name;
    Cut cut;
    std::vector<double> x;
    std::vector<Expected> sweeps;
    // The default lets a case leave out column checks; one that needs only the waiting count
    // passes an empty list here.
    std::vector<ColumnCheck> columns = {};
    std::size_t waitingAtEnd = 0;  // edge cuts only
};

Cut EdgeCut(std::int64_t samples, Edge edge)
{
    return Cut{samples, edge};
}

// The defaults give the plainest trigger: no hysteresis band, a holdoff of one instant, no samples
// before the event, and Normal mode. A case names only what it departs from, though arguments
// before that one must be written out.
Edge Rising(double level, double hysteresis = 0.0, std::int64_t holdoff = 1, std::int64_t pretrigger = 0,
            Mode mode = Mode::Normal)
{
    return Edge{Slope::Rising, level, hysteresis, holdoff, pretrigger, mode};
}

// Rising crossings of 0 start at 0, 2, 4 and 6. With N = 4 those at 4 and 6 would need instants 8
// and 10, past the end at 7, and so remain waiting.
const std::vector<double> kAlternating{-1, 1, -1, 1, -1, 1, -1, 1};
// The dips to -0.1, -0.2 and -0.3 arm a trigger without hysteresis. With a hysteresis of 0.5 only
// values down at -0.5 arm it, which leaves the two -1 samples, at instants 0 and 7.
const std::vector<double> kChatter{-1, 0.1, -0.1, 0.2, -0.2, 0.3, -0.3, -1, 1, 1, 1, 1, 1};

// The last column lies at base + phi + N - 1, so phi 0 completes at base + N - 1 and a larger phi
// one instant later. Thus 1 - 2^-52 plus 3 rounds to 4 and needs y[4]. With T = 2.5 and offset
// 0.25 the sweeps start at 0.25, 2.75, 5.25 and 7.75. In the overflow cases x[m + 1] - x[m] is
// infinite: 1e308 / inf gives phi 0, while with level 1e308 the numerator overflows too and inf /
// inf is NaN, so that event is dropped and the one at m = 2 comes first.
const Case kCases[] = {
    {"a crossing exactly at L has phi 1 and reads y[b + N]",
     EdgeCut(4, Rising(0.0)),
     {-1, 0, 0.5, 0.5, 0.5, 0.5},
     {{0, 1.0, 4}},
     {{0, 0, 1.0}, {0, 599, 4.0}}},
    {"a crossing halfway",
     EdgeCut(4, Rising(0.0)),
     {-1, 1, 1, 1, 1, 1},
     {{0, 0.5, 4}},
     {{0, 0, 0.5}, {0, 599, 3.5}}},
    {"o of the last column rounds up to N",
     EdgeCut(4, Rising(0.0)),
     {-1, 0x1p-52, 1, 1, 1},
     {{0, 1.0 - 0x1p-52, 4}},
     {{0, 0, 1.0 - 0x1p-52}, {0, 599, 4.0}}},
    {"o rounding up to N leaves the sweep short of its last sample",
     EdgeCut(4, Rising(0.0)),
     {-1, 0x1p-52, 1, 1},
     {},
     {},
     1},
    {"a NaN before a crossing disarms",
     EdgeCut(4, Rising(0.0)),
     {-1, kNaN, 1, -1, 1, 1, 1, 1, 1},
     {{3, 0.5, 7}},
     {{0, 0, 3.5}}},
    {"a NaN inside a crossing leaves no event",
     EdgeCut(4, Rising(0.0)),
     {-1, -0.5, kNaN, 0.5, 1, 1, 1, 1},
     {}},
    {"infinities disarm", EdgeCut(4, Rising(0.0)), {-1, kInf, 1, -kInf, -1, 1, 1, 1, 1, 1}, {{4, 0.5, 8}}},
    {"hysteresis suppresses the chatter",
     EdgeCut(4, Rising(0.0, 0.5)),
     kChatter,
     {{0, (0.0 - -1.0) / (0.1 - -1.0), 4}, {7, 0.5, 11}}},
    {"without hysteresis the chatter triggers",
     EdgeCut(4, Rising(0.0)),
     kChatter,
     {{0, (0.0 - -1.0) / (0.1 - -1.0), 4},
      {2, (0.0 - -0.1) / (0.2 - -0.1), 6},
      {4, (0.0 - -0.2) / (0.3 - -0.2), 8},
      {7, 0.5, 11}}},
    {"holdoff 1 with overlapping sweeps",
     EdgeCut(4, Rising(0.0)),
     kAlternating,
     {{0, 0.5, 4}, {2, 0.5, 6}},
     {{1, 0, 2.5}},
     2},
    {"either slope fires at every crossing",
     EdgeCut(4, Edge{Slope::Either, 0.0, 0.0, 1, 0, Mode::Normal}),
     kAlternating,
     {{0, 0.5, 4}, {1, 0.5, 5}, {2, 0.5, 6}, {3, 0.5, 7}},
     {{1, 0, 1.5}},
     3},
    {"falling slope with holdoff 3",
     EdgeCut(4, Edge{Slope::Falling, 0.0, 0.0, 3, 0, Mode::Normal}),
     {1, -1, 1, -1, 1, -1, 1, -1, 1, -1, 1, -1},
     {{0, 0.5, 4}, {4, 0.5, 8}},
     {},
     1},
    {"single draws the first event only",
     EdgeCut(4, Rising(0.0, 0.0, 1, 0, Mode::Single)),
     kAlternating,
     {{0, 0.5, 4}}},
    {"auto on a flat line",
     EdgeCut(4, Rising(0.0, 0.0, 1, 0, Mode::Auto)),
     std::vector<double>(20, 0.5),
     {{4, 0.0, 7}, {9, 0.0, 12}, {14, 0.0, 17}},
     {{0, 0, 4.0}, {0, 599, 7.0}},
     1},
    {"auto after a trigger counts N from the holdoff",
     EdgeCut(4, Rising(0.0, 0.0, 1, 0, Mode::Auto)),
     {-1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1},
     {{0, 0.5, 4}, {5, 0.0, 8}},
     {},
     1},
    {"auto fires at a NaN",
     EdgeCut(4, Rising(0.0, 0.0, 1, 0, Mode::Auto)),
     {0.5, 0.5, 0.5, 0.5, kNaN, 0.5, 0.5, 0.5, 0.5, 0.5},
     {{4, 0.0, 7}},
     {},
     1},
    {"the first event at k = P + 1 has base 0",
     EdgeCut(4, Rising(0.0, 0.0, 1, 2)),
     {-1, 1, -1, 1, 1, 1, 1, 1},
     {{2, 0.5, 4}},
     {{0, 0, 0.5}, {0, 599, 3.5}}},
    {"an event at the very end is not completed", EdgeCut(4, Rising(0.0)), {0.5, -1, 1}, {}, {}, 1},
    {"period folding with a fractional T",
     Cut{4, trigger::Period{2.5, 0.25}},
     {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
     {{0, 0.25, 4}, {2, 0.75, 6}, {5, 0.25, 9}, {7, 0.75, 11}},
     {{1, 0, 2.75}, {1, 599, 5.75}}},
    {"period below one sample",
     Cut{2, trigger::Period{0.25, 0.0}},
     {0, 0, 0, 0},
     {{0, 0.0, 1},
      {0, 0.25, 2},
      {0, 0.5, 2},
      {0, 0.75, 2},
      {1, 0.0, 2},
      {1, 0.25, 3},
      {1, 0.5, 3},
      {1, 0.75, 3},
      {2, 0.0, 3}},
     {{3, 599, 1.75}}},
    {"free running with a rest shorter than N",
     Cut{3, trigger::Free{}},
     {0, 0, 0, 0, 0, 0, 0},
     {{0, 0.0, 2}, {3, 0.0, 5}},
     {{1, 0, 3.0}, {1, 599, 5.0}}},
    {"a phi that is NaN is not drawn",
     EdgeCut(4, Rising(1e308)),
     {-1e308, 1e308, 0, 1e308, 1e308, 1e308, 1e308},
     {{2, 1.0, 6}}},
    {"a difference that overflows gives phi 0",
     EdgeCut(4, Rising(0.0)),
     {-1e308, 1e308, 1, 1, 1},
     {{0, 0.0, 3}},
     {{0, 0, 0.0}, {0, 599, 3.0}}},
};

class NamedCase : public testing::TestWithParam<Case> {};

void ExpectCase(const Case& c, const std::vector<trigger_test::Sweep>& sweeps, std::size_t waiting)
{
    // Stops this check on a wrong count, since the loop below indexes both lists together.
    ASSERT_EQ(sweeps.size(), c.sweeps.size());
    for (std::size_t i = 0; i < sweeps.size(); ++i) {
        EXPECT_EQ(sweeps[i].event.m, c.sweeps[i].m) << "sweep " << i;
        EXPECT_EQ(sweeps[i].event.phi, c.sweeps[i].phi) << "sweep " << i;
        EXPECT_EQ(sweeps[i].done, c.sweeps[i].done) << "sweep " << i;
    }
    // at() throws on an index out of range, so a mistyped sweep or column fails the test instead
    // of reading outside the array.
    for (const ColumnCheck& check : c.columns)
        EXPECT_EQ(sweeps.at(check.sweep).columns.at(check.j), check.v)
            << "sweep " << check.sweep << ", column " << check.j;
    // Periodic and free-running cases leave waitingAtEnd at 0 without claiming it, so the count is
    // compared for edge cuts alone.
    if (std::holds_alternative<Edge>(c.cut.how)) {
        EXPECT_EQ(waiting, c.waitingAtEnd);
    }
}

TEST_P(NamedCase, SweepsAsWorkedOut)
{
    const Case& c = GetParam();
    // On a ramp the interpolated value equals the position read, so a column that looks at the
    // wrong place shows where it looked.
    std::vector<double> y(c.x.size());
    for (std::size_t i = 0; i < y.size(); ++i)
        y[i] = static_cast<double>(i);

    // The model is held to the hand-worked table first; only then does its agreement with the
    // cutter say something about both.
    const trigger_test::ModelResult model = trigger_test::Model(c.cut, c.x, y);
    ExpectCase(c, model.sweeps, model.waitingAtEnd);

    // Single instants put every arming, crossing and completion on a block boundary, while blocks
    // of three let boundaries fall at varying places within a sweep of four.
    for (const std::size_t block : {c.x.size(), std::size_t{1}, std::size_t{3}}) {
        SCOPED_TRACE("blocks of " + std::to_string(block));
        trigger::SweepCutter cutter(c.cut);
        const trigger_test::Driven driven = trigger_test::Drive(cutter, c.x, y, [&] { return block; });
        ExpectCase(c, driven.sweeps, driven.waitingAtEnd);
        // A failed ASSERT inside ExpectCase leaves only that function, so the counts may still
        // differ here and the shorter one bounds the loop. The table names a few columns; this
        // compares all of them, bit for bit.
        for (std::size_t i = 0; i < std::min(driven.sweeps.size(), model.sweeps.size()); ++i)
            for (std::size_t j = 0; j < trigger::kSweepColumns; ++j)
                ASSERT_EQ(std::bit_cast<std::uint64_t>(driven.sweeps[i].columns[j]),
                          std::bit_cast<std::uint64_t>(model.sweeps[i].columns[j]))
                    << "sweep " << i << ", column " << j;
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, NamedCase, testing::ValuesIn(kCases), test_support::CaseName());

}  // namespace
