// Long seeded random streams, every kind of cut and mode, offered in random
// blocks: the cutter's sweeps against the plain model's, value for value (bit
// for bit), in the same order, each complete at the same instant; also on the
// scalar scan path, and with level, slope and mode changed or the scan rearmed
// at random instants.

#include <gtest/gtest.h>

#include <bit>
#include <random>
#include <string>
#include <vector>

#include "app/trigger/sweep_cutter.h"
#include "tests/trigger/cutter_driver.h"
#include "tests/trigger/random_stream.h"
#include "tests/trigger/trigger_model.h"

namespace {

using trigger_test::Change;

// The ASSERT macros return from this helper only, not from the test that calls it, so callers look
// at HasFailure() afterwards. withEdge adds the count of events still waiting at the end, which
// the tests ask for with edge cuts alone.
void ExpectSameSweeps(const trigger_test::ModelResult& model, const trigger_test::Driven& driven,
                      bool withEdge)
{
    // Fatal and first, because the loop below indexes driven.sweeps by the model's count.
    ASSERT_EQ(driven.sweeps.size(), model.sweeps.size());
    for (std::size_t i = 0; i < model.sweeps.size(); ++i) {
        const trigger_test::Sweep& want = model.sweeps[i];
        const trigger_test::Sweep& got = driven.sweeps[i];
        ASSERT_EQ(got.event.m, want.event.m) << "sweep " << i;
        // Compared as bits because == would take 0.0 and -0.0 as equal and a NaN as unequal to
        // itself; NaNs do reach the columns below, since RandomDrawn puts some in y.
        ASSERT_EQ(std::bit_cast<std::uint64_t>(got.event.phi), std::bit_cast<std::uint64_t>(want.event.phi))
            << "sweep " << i;
        ASSERT_EQ(got.done, want.done) << "sweep " << i;
        for (std::size_t j = 0; j < trigger::kSweepColumns; ++j)
            ASSERT_EQ(std::bit_cast<std::uint64_t>(got.columns[j]),
                      std::bit_cast<std::uint64_t>(want.columns[j]))
                << "sweep " << i << ", column " << j;
    }
    if (withEdge) {
        EXPECT_EQ(driven.waitingAtEnd, model.waitingAtEnd);
    }
}

// Block lengths: mostly short, sometimes empty, sometimes long.
std::function<std::size_t()> RandomBlocks(std::mt19937_64& rng)
{
    // Holds rng by reference, so the generator must outlive the returned function, and each block
    // length drawn shifts the random numbers of whatever the test draws later.
    return [&rng] {
        // Of the ten kinds, 0 gives an empty block, 1 to 5 a block of 1 to 8 instants, and 6 to 9
        // one of 1 to 700.
        const int kind = std::uniform_int_distribution<int>(0, 9)(rng);
        if (kind == 0)
            return std::size_t{0};
        if (kind < 6)
            return std::uniform_int_distribution<std::size_t>(1, 8)(rng);
        return std::uniform_int_distribution<std::size_t>(1, 700)(rng);
    };
}

// Instants rise strictly, by 1 to 400 a step, and stay below n; the model relies on the order, as
// it walks the list once with a single index. With n = 300 and steps of 250 and 100, the change at
// 250 is kept and 350 ends the list; n = 0 gives no changes.
std::vector<Change> RandomChanges(std::mt19937_64& rng, std::size_t n, double level)
{
    std::vector<Change> changes;
    std::int64_t at = 0;
    for (;;) {
        at += std::uniform_int_distribution<std::int64_t>(1, 400)(rng);
        if (at >= static_cast<std::int64_t>(n))
            return changes;
        Change change;
        change.at = at;
        // 0 to 3 spans the four kinds of Change, so a new kind needs a wider range here. The
        // fields below are filled whatever the kind is; the model reads only the one that the kind
        // calls for.
        change.kind = static_cast<Change::Kind>(std::uniform_int_distribution<int>(0, 3)(rng));
        change.level = level + std::normal_distribution<double>(0.0, 0.5)(rng);
        change.slope = static_cast<trigger::Slope>(std::uniform_int_distribution<int>(0, 2)(rng));
        change.mode = static_cast<trigger::Mode>(std::uniform_int_distribution<int>(0, 2)(rng));
        changes.push_back(change);
    }
}

std::string Describe(const trigger::Cut& cut)
{
    std::string text = "N " + std::to_string(cut.samples);
    if (const auto* e = std::get_if<trigger::Edge>(&cut.how))
        text += ", edge: slope " + std::to_string(static_cast<int>(e->slope)) + " level " +
                std::to_string(e->level) + " H " + std::to_string(e->hysteresis) + " D " +
                std::to_string(e->holdoff) + " P " + std::to_string(e->pretrigger) + " mode " +
                std::to_string(static_cast<int>(e->mode));
    else if (const auto* p = std::get_if<trigger::Period>(&cut.how))
        text += ", period " + std::to_string(p->period) + " offset " + std::to_string(p->offset);
    else
        text += ", free";
    return text;
}

TEST(RandomStreams, SameSweepsAsTheModel)
{
    // A fixed seed repeats the same rounds from run to run with one standard library; the
    // distributions, unlike the engine, may give other values with another library.
    std::mt19937_64 rng(20261218);
    for (int round = 0; round < 300; ++round) {
        const double level = std::uniform_int_distribution<int>(0, 1)(rng) == 0
                                 ? 0.0
                                 : std::normal_distribution<double>(0.0, 1.0)(rng);
        const trigger::Cut cut = trigger_test::RandomCut(rng, level);
        // At a period of 0.05 the cap below is about 150 instants, some 3000 events; from a period
        // of 2.975 up it is 6000 or more and shortens nothing.
        std::size_t n = std::uniform_int_distribution<std::size_t>(0, 6000)(rng);
        // A short period draws many sweeps an instant: a shorter stream.
        if (const auto* period = std::get_if<trigger::Period>(&cut.how))
            n = std::min(n, static_cast<std::size_t>(2000.0 * period->period) + 50);
        const std::vector<double> x = trigger_test::RandomWatched(rng, n, level);
        const std::vector<double> y = trigger_test::RandomDrawn(rng, n);
        SCOPED_TRACE("round " + std::to_string(round) + ": " + Describe(cut) + ", " + std::to_string(n) +
                     " instants");
        const trigger_test::ModelResult model = trigger_test::Model(cut, x, y);
        for (const trigger::ScanPath path : {trigger::ScanPath::kScalar, trigger::FastestScanPath()}) {
            SCOPED_TRACE(trigger::ScanPathName(path));
            trigger::SweepCutter cutter(cut, path);
            // Each path gets a new cutter and newly drawn blocks, so both must match the one model
            // result however the stream is split.
            const trigger_test::Driven driven = trigger_test::Drive(cutter, x, y, RandomBlocks(rng));
            ExpectSameSweeps(model, driven, std::holds_alternative<trigger::Edge>(cut.how));
            if (HasFailure())
                return;
        }
    }
}

TEST(RandomStreams, SameSweepsAfterRestart)
{
    std::mt19937_64 rng(7);
    for (int round = 0; round < 40; ++round) {
        const trigger::Cut cut = trigger_test::RandomCut(rng, 0.0);
        const std::vector<double> x = trigger_test::RandomWatched(rng, 3000, 0.0);
        const std::vector<double> y = trigger_test::RandomDrawn(rng, 3000);
        SCOPED_TRACE("round " + std::to_string(round) + ": " + Describe(cut));
        const trigger_test::ModelResult model = trigger_test::Model(cut, x, y);
        trigger::SweepCutter cutter(cut);
        const std::size_t half = 1500;
        (void)trigger_test::Drive(cutter, std::span(x).first(half), std::span(y).first(half),
                                  RandomBlocks(rng));
        // The same cutter now reads the stream again from its first instant, while the model saw
        // it only once: arming, holdoff or waiting events kept from the first half would show up
        // as differing sweeps.
        cutter.Restart();
        EXPECT_EQ(cutter.InstantsRead(), 0);
        EXPECT_EQ(cutter.EventsWaiting(), 0U);
        ExpectSameSweeps(model, trigger_test::Drive(cutter, x, y, RandomBlocks(rng)),
                         std::holds_alternative<trigger::Edge>(cut.how));
        if (HasFailure())
            return;
    }
}

TEST(RandomStreams, ChangesMidStreamAsTheModel)
{
    std::mt19937_64 rng(31);
    for (int round = 0; round < 200; ++round) {
        const std::int64_t samples = std::uniform_int_distribution<std::int64_t>(2, 50)(rng);
        // Edge cuts only, as the model applies changes to no other kind.
        const trigger::Cut cut{samples, trigger_test::RandomEdge(rng, samples, 0.0)};
        const std::size_t n = std::uniform_int_distribution<std::size_t>(0, 5000)(rng);
        const std::vector<double> x = trigger_test::RandomWatched(rng, n, 0.0);
        const std::vector<double> y = trigger_test::RandomDrawn(rng, n);
        const std::vector<Change> changes = RandomChanges(rng, n, 0.0);
        SCOPED_TRACE("round " + std::to_string(round) + ": " + Describe(cut));
        const trigger_test::ModelResult model = trigger_test::Model(cut, x, y, changes);
        trigger::SweepCutter cutter(cut);
        ExpectSameSweeps(model, trigger_test::Drive(cutter, x, y, RandomBlocks(rng), changes), true);
        if (HasFailure())
            return;
    }
}

}  // namespace
