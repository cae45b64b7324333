// Soak and stress through the real window: Run pressed over and over during a run
// (clicks and a held Alt+R), Run and Stop alternated, and a long run of sweeps cut
// into batches by Stop and Run. Counts come from the environment so that the same
// tests run briefly with the other tests and at full length in the reliability run:
//   VARNELLO_PRESSES       Run clicks during one run (and as many Alt+R repeats)
//   VARNELLO_ALTERNATIONS  Run/Stop pairs
//   VARNELLO_SOAK_SWEEPS   sweeps of the long run, over VARNELLO_SOAK_BATCHES runs
// Each test prints a "RELIABILITY key value" line for the reliability summary.

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QDeadlineTimer>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "drive.h"
#include "picture_checks.h"
#include "program.h"
#include "support/pump_counter.h"
#include "support/settings.h"
#include "support/wait.h"

namespace {

drive::Program* program = nullptr;

using test_support::Setting;

double Megabytes(std::size_t bytes)
{
    return static_cast<double>(bytes) / (1024.0 * 1024.0);
}

// Deepest the stack may go below where the first sweep ran: a few handler frames,
// far below what one nested activation per press would take after thousands.
constexpr std::uintptr_t kStackAllowance = 256 * 1024;

// Presses Stop once the run has drawn `sweeps` sweeps (counted by the program's
// SweepCount, or by pump passes in a build without it); records what the picture
// looked like just before.
class StopAfter {
public:
    StopAfter(test_support::PumpCounter& pumps, std::int64_t sweeps, bool checkDisplay) : pumps_(pumps)
    {
        pumps.OnPass([this, sweeps, checkDisplay](std::uint64_t) {
            if (pressed_ || drive::SweepsOfThisRun() < sweeps)
                return;
            pressed_ = true;
            displayFault_ = checkDisplay ? drive::NotPersistenceDisplay(program->picture())
                                         : drive::GridFault(program->picture());
            drive::Click(program->stop());
        });
    }
    ~StopAfter() { pumps_.OnPass({}); }
    StopAfter(const StopAfter&) = delete;
    StopAfter& operator=(const StopAfter&) = delete;
    const std::string& displayFault() const { return displayFault_; }

private:
    test_support::PumpCounter& pumps_;
    bool pressed_ = false;
    std::string displayFault_ = "Stop never pressed";
};

// The held Alt+R below only means something if Alt+R reaches Run: while idle it
// starts a run, which Stop then ends.
TEST(Stress, AltRStartsARun)
{
    // Access keys reach only the active window.
    ASSERT_TRUE(test_support::Activate(program->window()));
    const auto idle = drive::Snapshot(program->picture());
    struct State {
        bool drew = false;     // a sweep had drawn when Stop was clicked
        bool stopped = false;  // Stop was clicked
    };
    auto state = std::make_shared<State>();
    std::vector<std::function<void()>> steps = drive::HeldAltKey(program->window(), Qt::Key_R, 0);
    // A sweep has drawn: the run is going. Stop ends it; without a run, Stop is
    // clicked once the wait has run out, so that a started loop always ends.
    const QDeadlineTimer deadline(test_support::kPatience);
    steps.emplace_back(drive::WaitUntil(
        [idle, deadline] { return deadline.hasExpired() || drive::Snapshot(program->picture()) != idle; }));
    steps.emplace_back([state, idle] {
        state->drew = drive::Snapshot(program->picture()) != idle;
        state->stopped = true;
        drive::Click(program->stop());
    });
    drive::PostChain(std::move(steps));
    ASSERT_TRUE(test_support::WaitFor(
        "the key steps ran and Stop was clicked", [state] { return state->stopped; },
        2 * test_support::kPatience));
    EXPECT_TRUE(state->drew) << "Alt+R did not start a run";
    EXPECT_EQ(drive::NotGridOnly(program->picture()), "");
}

TEST(Stress, RunPressedDuringARunThenOneStopEndsEverything)
{
    const auto presses = static_cast<int>(Setting("VARNELLO_PRESSES", 200));
    const int repeats = presses;
    // Access keys reach only the active window.
    ASSERT_TRUE(test_support::Activate(program->window()));

    test_support::PumpCounter pumps;
    std::uintptr_t first = 0;
    std::uintptr_t deepest = std::numeric_limits<std::uintptr_t>::max();
    pumps.OnPass([&](std::uint64_t) {
        const std::uintptr_t mark = drive::StackMark();
        if (first == 0)
            first = mark;
        deepest = std::min(deepest, mark);
    });
    const auto tooDeep = [&] { return first != 0 && first > deepest && first - deepest > kStackAllowance; };

    int clicked = 0;
    int keyEvents = 0;
    bool stopped = false;
    std::vector<std::function<void()>> steps;
    steps.reserve(static_cast<std::size_t>(presses) + 2 * static_cast<std::size_t>(repeats) + 8);
    for (int i = 0; i < presses; ++i)
        steps.emplace_back([&] {
            if (!tooDeep()) {
                ++clicked;
                drive::Click(program->run());
            }
        });
    for (auto& key : drive::HeldAltKey(program->window(), Qt::Key_R, repeats))
        steps.emplace_back([&, key] {
            if (!tooDeep()) {
                ++keyEvents;
                key();
            }
        });
    // Alt+R clicks Run at the end of a short press animation, during which Run is
    // down: Stop comes once it is up again, the click made.
    steps.emplace_back(drive::WaitUntil([] { return !program->run()->isDown(); }));
    steps.emplace_back([&] {
        stopped = true;
        drive::Click(program->stop());
    });

    drive::PostChain(std::move(steps));
    drive::Click(program->run());  // returns once every loop has ended

    const std::uintptr_t growth = first > deepest ? first - deepest : 0;
    EXPECT_TRUE(stopped);
    EXPECT_EQ(clicked, presses);
    EXPECT_LE(growth, kStackAllowance) << "the stack grew with the presses";
    EXPECT_EQ(drive::NotGridOnly(program->picture()), "");
    EXPECT_TRUE(program->run()->hasFocus()) << "Stop gives the focus back to Run";

    // Nothing runs on: no press is pending, and the picture stays as Stop left it
    // once every pending event has been delivered. (Should a loop have started,
    // the watch stops it so that the test ends.)
    EXPECT_FALSE(program->run()->isDown()) << "a press of Run is still pending";
    const auto afterStop = drive::Snapshot(program->picture());
    bool drawing = false;
    {
        test_support::PumpCounter watch;
        watch.OnPass([&](std::uint64_t) {
            if (!drawing && drive::Snapshot(program->picture()) != afterStop) {
                drawing = true;
                drive::Click(program->stop());
            }
        });
        test_support::DeliverPendingEvents();
    }
    EXPECT_FALSE(drawing) << "a sweep loop was still drawing after Stop";

    std::printf(
        "RELIABILITY run_presses %d clicks during one run (%llu pump passes), stack growth %zu bytes\n",
        clicked, static_cast<unsigned long long>(pumps.count()), static_cast<std::size_t>(growth));
    std::printf("RELIABILITY alt_r_repeats %d key events (%d auto-repeated presses)\n", keyEvents, repeats);
}

TEST(Stress, RunAndStopAlternated)
{
    const auto alternations = Setting("VARNELLO_ALTERNATIONS", 50);
    const std::size_t before = drive::ResidentBytes();
    std::uint64_t done = 0;
    for (; done < alternations; ++done) {
        drive::Post([] { drive::Click(program->stop()); });
        drive::Click(program->run());
        if (const auto fault = drive::NotGridOnly(program->picture()); !fault.empty()) {
            ADD_FAILURE() << "after alternation " << done + 1 << ": " << fault;
            break;
        }
        if (drive::SweepsOfThisRun() == 0) {
            ADD_FAILURE() << "Run " << done + 1 << " ended without its first sweep";
            break;
        }
    }
    const std::size_t after = drive::ResidentBytes();
    EXPECT_EQ(done, alternations);
    std::printf("RELIABILITY alternations %llu Run/Stop pairs, resident %.1f -> %.1f MB\n",
                static_cast<unsigned long long>(done), Megabytes(before), Megabytes(after));
}

TEST(Soak, LongRunStaysFlatAndKeepsThePicture)
{
    const auto sweeps = Setting("VARNELLO_SOAK_SWEEPS", 4000);
    const auto batches = std::max<std::uint64_t>(2, Setting("VARNELLO_SOAK_BATCHES", 4));
    const std::uint64_t perBatch = std::max<std::uint64_t>(1, sweeps / batches);
    // Bright traces need enough sweeps to build up.
    const bool checkDisplay = perBatch >= 2000;
    // Growth allowed between the end of the first batch and the end of the last.
    const std::size_t allowance =
        static_cast<std::size_t>(Setting("VARNELLO_SOAK_RSS_ALLOWANCE_KB", 4096)) * 1024;

    test_support::PumpCounter pumps;
    std::size_t start = 0;
    std::size_t peak = 0;
    std::uint64_t total = 0;
    for (std::uint64_t b = 0; b < batches; ++b) {
        const std::uint64_t counted = pumps.count();
        const StopAfter stop(pumps, static_cast<std::int64_t>(perBatch), checkDisplay);
        drive::Click(program->run());
        const std::int64_t drawn = drive::SweepsOfThisRun();
        total += drawn >= 0 ? static_cast<std::uint64_t>(drawn) : pumps.count() - counted;
        EXPECT_EQ(stop.displayFault(), "") << "before Stop of run " << b + 1;
        EXPECT_EQ(drive::NotGridOnly(program->picture()), "") << "after Stop of run " << b + 1;
        const std::size_t rss = drive::ResidentBytes();
        if (b == 0)
            start = rss;
        peak = std::max(peak, rss);
        std::printf("run %llu: %llu sweeps so far, resident %.1f MB\n",
                    static_cast<unsigned long long>(b) + 1, static_cast<unsigned long long>(total),
                    Megabytes(rss));
        std::fflush(stdout);
        if (::testing::Test::HasFailure())
            break;
    }
    const std::size_t end = drive::ResidentBytes();
    EXPECT_GE(total, perBatch * batches);
    EXPECT_LE(end, start + allowance) << "resident memory grew by " << Megabytes(end - start) << " MB";
    std::printf("RELIABILITY soak_sweeps %llu sweeps in %llu runs\n", static_cast<unsigned long long>(total),
                static_cast<unsigned long long>(batches));
    std::printf("RELIABILITY soak_rss %.1f MB after the first run, %.1f MB at the end (peak %.1f MB)\n",
                Megabytes(start), Megabytes(end), Megabytes(peak));
}

// Key events that no widget takes (the releases of Alt+R) are expected here.
void QuietMessages(QtMsgType type, const QMessageLogContext&, const QString& message)
{
    if (message.startsWith(QStringLiteral("Keyboard event not accepted")))
        return;
    std::fprintf(stderr, "%s\n", qPrintable(message));
    if (type == QtFatalMsg)
        std::abort();
}

}  // namespace

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    qInstallMessageHandler(QuietMessages);
    drive::Program started(drive::GreyPaletteFile());
    program = &started;
    // Keys go to the active window: the tests start once the window is active.
    if (const auto shown = test_support::WaitExposedAndActive(started.window()); !shown) {
        std::fprintf(stderr, "%s\n", shown.message());
        return 1;
    }
    const int result = RUN_ALL_TESTS();
    program = nullptr;
    return result;
}
