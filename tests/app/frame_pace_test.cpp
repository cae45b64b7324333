// The pace of frames asked for by drawing: the wait rule case by case, then
// a model of the message loop (a draw whose frame is due paints in its own
// pass, else the timer paints at its time unless a draw comes first; a draw
// that cannot move the paint is not timed) fed with
// draws at steady paces, with and without seeded jitter, checked for what the
// screen shows: frames never closer than a screen frame, every draw on screen
// soon after it, and frames in step with the draws where the pace allows.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "platform/testing.h"
#include "support/case_name.h"

namespace {

using namespace std::chrono_literals;
using std::chrono::nanoseconds;
using vcl_testing::DrawCanMovePaint;
using vcl_testing::FrameWait;
using vcl_testing::kFrame;
using vcl_testing::kWaitForDraw;

struct WaitCase {
    std::string name;
    nanoseconds sinceLastPaint;
    nanoseconds drawInterval;
    nanoseconds wait;
};

const std::vector<WaitCase> kWaitCases = {
    {"a frame has passed", 16ms, 10ms, 0ns},
    {"long after the last paint", 5s, 0ns, 0ns},
    {"not a draw, within the frame", 6ms, 0ns, 10ms},
    {"first draw, within the frame", 6ms, 0ns, 10ms},
    {"100 per s, one after a paint: the next draw paints", 10ms, 10ms, 15ms},
    {"next draw just within the wait", 11ms, 10ms, 15ms},
    {"next draw just beyond the wait", 11ms + 1ns, 10ms, 5ms - 1ns},
    {"70 per s: the frame's time", 14300us, 14300us, 1700us},
    {"back to back: never before the frame", 1ms, 10us, 15ms},
    {"the fallback later than the frame", 1ms, 20ms, 25ms},
};

class FrameWaitTest : public testing::TestWithParam<WaitCase> {};

TEST_P(FrameWaitTest, IsTheFrameOrTheNextDrawsFallback)
{
    const WaitCase& c = GetParam();
    EXPECT_EQ(FrameWait(c.sinceLastPaint, c.drawInterval).count(), c.wait.count());
}

INSTANTIATE_TEST_SUITE_P(Cases, FrameWaitTest, testing::ValuesIn(kWaitCases), test_support::CaseName());

// The message loop of the image control, reduced to its clock: draws at given
// times, paints where the rule puts them.
struct Frames {
    std::vector<nanoseconds> paints;
    std::vector<nanoseconds> shownAfter;  // per draw: from the draw to the paint that shows it
    long paintsAtDraws = 0;               // paints made in a draw's own pass
};

Frames Simulate(const std::vector<nanoseconds>& draws)
{
    Frames frames;
    nanoseconds lastPaint{};
    std::optional<nanoseconds> lastDraw;
    std::optional<nanoseconds> due;    // the timer, while active
    std::vector<nanoseconds> waiting;  // draws not yet on screen
    const auto paint = [&](nanoseconds at) {
        frames.paints.push_back(at);
        for (const nanoseconds draw : waiting)
            frames.shownAfter.push_back(at - draw);
        waiting.clear();
        lastPaint = at;
        due.reset();
    };
    for (const nanoseconds at : draws) {
        if (due && *due <= at)
            paint(*due);
        waiting.push_back(at);
        if (!DrawCanMovePaint(due.has_value(), due.value_or(0ns), lastPaint))
            continue;  // not timed
        const nanoseconds interval = lastDraw ? at - *lastDraw : 0ns;
        lastDraw = at;
        const nanoseconds wait = FrameWait(at - lastPaint, interval);
        if (wait == 0ns) {
            paint(at);
            ++frames.paintsAtDraws;
        } else if (!due || at + wait < *due) {
            due = at + wait;
        }
    }
    if (due)
        paint(*due);
    return frames;
}

double PerSecond(nanoseconds period)
{
    return 1e9 / static_cast<double>(period.count());
}

std::vector<nanoseconds> SteadyDraws(nanoseconds period, nanoseconds span, nanoseconds jitter, unsigned seed)
{
    std::mt19937 random(seed);
    std::uniform_int_distribution<long long> late(0, jitter.count());
    std::vector<nanoseconds> draws;
    for (nanoseconds at = 100ms; at < 100ms + span; at += period)
        draws.push_back(at + nanoseconds(late(random)));
    return draws;
}

struct PaceCase {
    std::string name;
    nanoseconds period;  // between draws
    nanoseconds jitter;  // each draw up to this much late
};

const std::vector<PaceCase> kPaces = {
    {"5 per s", 200ms, 0ns},
    {"50 per s", 20ms, 0ns},
    {"60 per s", 16667us, 0ns},
    {"60 per s, jitter 3 ms", 16667us, 3ms},
    {"62.5 per s", 16ms, 0ns},
    {"70 per s", 14286us, 0ns},
    {"83 per s", 12ms, 0ns},
    {"100 per s", 10ms, 0ns},
    {"100 per s, jitter 2 ms", 10ms, 2ms},
    {"130 per s", 7692us, 0ns},
    {"200 per s", 5ms, 0ns},
    {"1000 per s, jitter 1 ms", 1ms, 1ms},
    {"back to back", 3us, 0ns},
};

class FramePaceTest : public testing::TestWithParam<PaceCase> {};

TEST_P(FramePaceTest, FramesAreAScreenFrameApartAndShowEveryDrawSoon)
{
    const PaceCase& c = GetParam();
    const Frames frames = Simulate(SteadyDraws(c.period, 2s, c.jitter, 7));
    ASSERT_FALSE(frames.paints.empty());
    for (std::size_t k = 1; k < frames.paints.size(); ++k)
        EXPECT_GE(frames.paints[k] - frames.paints[k - 1], kFrame) << "paint " << k;
    const nanoseconds longest = *std::max_element(frames.shownAfter.begin(), frames.shownAfter.end());
    EXPECT_LE(longest, kFrame + 2 * kWaitForDraw);
}

TEST_P(FramePaceTest, FramesKeepUpWithTheDrawsOrAtLeast47PerSecond)
{
    const PaceCase& c = GetParam();
    const Frames frames = Simulate(SteadyDraws(c.period, 2s, c.jitter, 11));
    const double perSecond = static_cast<double>(frames.paints.size()) / 2.0;
    const double floor = std::min(PerSecond(c.period), PerSecond(kFrame + kWaitForDraw));
    EXPECT_GE(perSecond, 0.97 * floor);
    EXPECT_LE(perSecond, PerSecond(kFrame) + 1.0);
}

INSTANTIATE_TEST_SUITE_P(Paces, FramePaceTest, testing::ValuesIn(kPaces), test_support::CaseName());

// At 100 draws a second every frame is made in the pass of a draw and shows two
// draws: no wake-up of its own, no frame of one draw between frames of two.
TEST(FramePace, AtOneHundredDrawsASecondEveryOtherDrawPaintsInItsOwnPass)
{
    for (const nanoseconds jitter : {nanoseconds(0), nanoseconds(500us)}) {
        const Frames frames = Simulate(SteadyDraws(10ms, 2s, jitter, 3));
        EXPECT_NEAR(static_cast<double>(frames.paints.size()), 100.0, 2.0) << "jitter " << jitter.count();
        EXPECT_GE(frames.paintsAtDraws, static_cast<long>(frames.paints.size()) - 2)
            << "jitter " << jitter.count();
    }
}

// Draws as fast as they come are painted once a screen frame.
TEST(FramePace, BackToBackDrawsArePaintedOnceAFrame)
{
    const Frames frames = Simulate(SteadyDraws(2us, 1s, 0ns, 5));
    EXPECT_NEAR(static_cast<double>(frames.paints.size()), PerSecond(kFrame), 2.0);
}

}  // namespace
