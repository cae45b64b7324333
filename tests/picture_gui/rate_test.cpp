// The sweep rate chosen in the real window's menu: the pace it gives, a change
// in the middle of a run, and closing while a paced loop waits.

#include <gtest/gtest.h>

#include <QTest>
#include <chrono>
#include <functional>
#include <optional>
#include <vector>

#include "picture_window.h"
#include "app/window/stop_flag.h"
#include "app/window/sweep_loop.h"
#include "app/pace/sweep_rate.h"
#include "platform/testing.h"

namespace picture_test {
namespace {

// At 100 per second the program's own sweep count grows by about 100 a second:
// measured over 150 sweeps, with a wide margin for a busy machine.
TEST_F(PictureWindowTest, AtOneHundredPerSecondTheSweepCountGrowsAtAboutThatRate)
{
    Choose({QStringLiteral("Sweep Rate"), QStringLiteral("100 per second")});
    ASSERT_EQ(SweepRate, 100);
    std::optional<std::pair<Clock::time_point, std::int32_t>> first;
    Clock::duration took{};
    RunWhile([&] {
        if (!first) {
            if (SweepCount >= 5)
                first.emplace(Clock::now(), SweepCount);
            return true;
        }
        if (SweepCount < first->second + 150)
            return true;
        took = Clock::now() - first->first;
        ClickStop();
        return false;
    });
    const double seconds = std::chrono::duration<double>(took).count();
    const double rate = 150 / seconds;
    EXPECT_GT(rate, 60) << "150 sweeps took " << seconds << " s";
    EXPECT_LT(rate, 130) << "150 sweeps took " << seconds << " s";
}

// From unlimited to 100 per second in the middle of a run: the very next sweep
// waits its 10 ms, and so do those after it; back to unlimited, they come at once.
TEST_F(PictureWindowTest, ARateChosenDuringARunTakesEffectFromTheNextSweep)
{
    // When each sweep was drawn: the probe runs in the pump right after it (or
    // after the group it came in, at a chosen rate).
    std::vector<std::pair<std::int32_t, Clock::time_point>> drawn;
    test_support::PumpCounter record;
    record.OnPass([&](std::uint64_t) {
        if (!SweepLoopRunning())
            return;
        const Clock::time_point now = Clock::now();
        for (std::int32_t count = drawn.empty() ? SweepCount : drawn.back().first + 1; count <= SweepCount;
             ++count)
            drawn.emplace_back(count, now);
    });
    const auto drawnAt = [&](std::int32_t count) -> std::optional<Clock::time_point> {
        for (const auto& [c, at] : drawn)
            if (c == count)
                return at;
        return std::nullopt;
    };

    int phase = 0;
    Clock::time_point paced;
    std::int32_t atPaced = 0;
    Clock::time_point unlimited;
    std::int32_t atUnlimited = 0;
    RunWhile([&] {
        switch (phase) {
        case 0:
            if (SweepCount < 200)
                return true;
            Choose({QStringLiteral("Sweep Rate"), QStringLiteral("100 per second")});
            paced = Clock::now();
            atPaced = SweepCount;
            phase = 1;
            return true;
        case 1:
            if (SweepCount < atPaced + 21)
                return true;
            Choose({QStringLiteral("Sweep Rate"), QStringLiteral("Unlimited")});
            unlimited = Clock::now();
            atUnlimited = SweepCount;
            phase = 2;
            return true;
        case 2:
            if (SweepCount < atUnlimited + 2000)
                return true;
            ClickStop();
            phase = 3;
            return false;
        default:
            return false;
        }
    });
    record.Stop();
    ASSERT_EQ(phase, 3);
    const std::optional<Clock::time_point> next = drawnAt(atPaced + 1);
    const std::optional<Clock::time_point> twentyFirst = drawnAt(atPaced + 21);
    const std::optional<Clock::time_point> last = drawnAt(atUnlimited + 2000);
    ASSERT_TRUE(next && twentyFirst && last);
    EXPECT_GE(*next - paced, 10ms) << "the first sweep after the choice came early";
    EXPECT_GE(*twentyFirst - paced, 210ms) << "21 sweeps at 100 per second";
    // At 100 per second 2000 sweeps would take 20 s.
    EXPECT_LT(*last - unlimited, 15s) << "still paced after choosing Unlimited";
}

// Closing the window while a paced loop waits for its next sweep ends the
// loop; the picture is not faded.
TEST_F(PictureWindowTest, ClosingWhileAPacedLoopWaitsEndsIt)
{
    Choose({QStringLiteral("Sweep Rate"), QStringLiteral("100 per second")});
    bool closed = false;
    RunWhile([&] {
        if (SweepCount < 5)
            return true;
        vcl_testing::WidgetOf(*form_)->close();
        closed = true;
        return false;
    });
    EXPECT_TRUE(closed);
    EXPECT_EQ(StopFlag, 1);
    EXPECT_FALSE(SweepLoopRunning());
    EXPECT_TRUE(application_->Terminated());
    int lit = 0;
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x)
            lit += !OnGrid(x, y) && form_->xmg->Rows[0].data()[y][x] != 0;
    EXPECT_GT(lit, 0) << "the picture was faded";
}

// At one sweep a second, a paced loop spends nearly all its time waiting for
// the next sweep: the first comes when Run is pressed, the second a second later.
class OneSweepPerSecondTest : public PictureWindowTest {
protected:
    std::int32_t StartRate() const override { return 1; }

    // Clicks Run and calls act once the loop waits for its second sweep. After
    // the first sweep the loop pumps messages once, then waits: RunWhile's timer
    // runs at most once per pass of the pump, so its second call after the first
    // sweep comes from the wait.
    void RunThenWhileWaiting(const std::function<void()>& act)
    {
        int callsAfterFirst = 0;
        RunWhile([&] {
            if (SweepCount < 1 || ++callsAfterFirst < 2)
                return true;
            act();
            return false;
        });
        EXPECT_EQ(callsAfterFirst, 2) << "never acted";
    }

    // The picture's pixels as they are now, bottom row first.
    std::vector<std::uint8_t> Picture() const
    {
        std::vector<std::uint8_t> pixels;
        for (int y = 0; y < kHeight; ++y)
            pixels.insert(pixels.end(), form_->xmg->Rows[0].data()[y],
                          form_->xmg->Rows[0].data()[y] + kWidth);
        return pixels;
    }
};

// Stop while the loop waits ends it there: no sweep comes after Stop, so the
// picture stays faded to the grid alone.
TEST_F(OneSweepPerSecondTest, StopWhileThePacedLoopWaitsEndsItWithoutAnotherSweep)
{
    ASSERT_EQ(SweepRate, 1);
    std::int32_t atStop = -1;
    RunThenWhileWaiting([&] {
        atStop = SweepCount;
        ClickStop();
    });
    EXPECT_FALSE(SweepLoopRunning());
    ASSERT_GE(atStop, 1);
    EXPECT_EQ(SweepCount, atStop) << "a sweep was drawn after Stop";
    int lit = 0;
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x)
            lit += !OnGrid(x, y) && form_->xmg->Rows[0].data()[y][x] != 0;
    EXPECT_EQ(lit, 0) << "traces after Stop's fade";
}

// Closing the window while the loop waits ends it there: the program ends with
// the picture as it was when the window closed.
TEST_F(OneSweepPerSecondTest, ClosingWhileThePacedLoopWaitsEndsItWithoutAnotherSweep)
{
    std::int32_t atClose = -1;
    std::vector<std::uint8_t> pictureAtClose;
    RunThenWhileWaiting([&] {
        atClose = SweepCount;
        pictureAtClose = Picture();
        vcl_testing::WidgetOf(*form_)->close();
    });
    EXPECT_FALSE(SweepLoopRunning());
    EXPECT_TRUE(application_->Terminated());
    ASSERT_GE(atClose, 1);
    EXPECT_EQ(SweepCount, atClose) << "a sweep was drawn after the window closed";
    EXPECT_TRUE(Picture() == pictureAtClose) << "the picture changed after the window closed";
}

}  // namespace
}  // namespace picture_test
