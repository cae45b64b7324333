#include "app/window/sweep_loop.h"

#include <algorithm>
#include <chrono>

#include "app/sweep/step_signal.h"
#include "app/window/stop_flag.h"
#include "app/window/trigger_controls.h"
#include "app/window/window_input.h"
#include "app/sweep/sweep.h"
#include "app/pace/persistence.h"
#include "app/pace/sweep_rate.h"
#include "app/pace/sweep_schedule.h"
#include "platform/message_wait.h"
#include "platform/paint_pace.h"
#include "platform/vcl.h"
#include "ximage3/ximage3.h"

std::int32_t SweepCount = 0;
sweep::GridKeeper PictureGrid;

namespace {

bool loopRunning = false;

// The program's one deviate source: the same start state at every start of the
// program, never reseeded, drawn from by nothing but the sweeps.
sweep::GaussianSource& Deviates()
{
    static sweep::GaussianSource source;
    return source;
}

// Made at the first sweep from StepSignal, which start-up has filled and which
// no one changes afterwards.
const sweep::SweepPlotter& Plotter()
{
    static const sweep::SweepPlotter plotter{sweep::Signal(StepSignal)};
    return plotter;
}

using Step = input::LiveInput::Step;

// The next `count` sweeps into bitmap 0 (fewer when the input has no more
// now), the program's own or the input's, with the fades of the persistence
// chosen now, and the picture handed to the image control once after them
// (which converts it when it next paints, at most once per screen frame). The
// program's own sweeps are always Drawn. The row table is taken anew for
// every sweep: a new palette between two sweeps replaces it. `drawn`, when
// given, tells whether any sweep was drawn.
Step DrawSweepsAndShow(TXImage3& xmg, std::int64_t count = 1, bool* drewAny = nullptr)
{
    Step step = Step::Drawn;
    bool drawn = false;
    const sweep::FadeRule fade = FadeRuleOf(Persistence);
    for (std::int64_t i = 0; i < count && step == Step::Drawn; ++i) {
        if (WindowInput)
            step = WindowInput->DrawNext(xmg.Rows[0], SweepCount, fade, PictureGrid);
        else
            Plotter().DrawSweep(xmg.Rows[0], Deviates(), SweepCount, fade, PictureGrid);
        drawn = drawn || step == Step::Drawn;
    }
    if (WindowInput)
        ShowInputNote();
    if (drawn)
        xmg.Canvas()->Draw(0, 0, xmg.Bmp[0].get());
    if (drewAny)
        *drewAny = drawn;
    return step;
}

// The pace of a loop at a chosen rate: when the next sweep is due.
SweepSchedule schedule;

// The sweeps of a fast pace are drawn in groups, each at the time its last
// sweep is due and shown once. A group spans a little more than a frame (so
// that its draw finds the frame due: the last paint was made a moment after
// the group before) and at most the longest frame of a steady pace of draws.
// The window paints such a pace once per group anyway, so the screen shows the
// same, and the loop wakes once per group instead of once per sweep. A group
// is at most kMostSweepsPerPass, so that messages keep their turn at any rate.
constexpr std::chrono::nanoseconds kLeastGroupSpan = kPaintFrame + std::chrono::milliseconds(1);
constexpr std::chrono::nanoseconds kMostGroupSpan = kPaintFrame + kPaintWaitForDraw;
constexpr std::int64_t kMostSweepsPerPass = 256;

// An input that has run dry after a sweep is read again after this long (two
// screen frames), and all that arrived meanwhile drawn and shown at once: a
// stream that arrives in small pieces (a sound card's, every 10 ms) is shown
// once per read, not once per piece, and wakes the window 30 times a second.
constexpr std::chrono::nanoseconds kInputFrame = 2 * kPaintFrame;
// Most sweeps drawn at one read of such an input before messages have a turn.
constexpr std::int64_t kMostSweepsPerRead = 64;

// Holds a paced loop until its next group of sweeps is due, dispatching
// messages and sleeping between them. A new rate restarts the schedule, so
// that it counts from the next sweep on. The number of sweeps to draw now; 0
// when StopFlag became 1 meanwhile.
std::int64_t AwaitNextSweeps()
{
    for (;;) {
        if (StopFlag == 1)
            return 0;
        const SweepSchedule::Clock::time_point now = SweepSchedule::Clock::now();
        if (SweepRate != schedule.Rate())
            schedule.Restart(SweepRate, now);
        if (SweepRate == 0)
            return 1;
        const std::int64_t count =
            std::min(schedule.SweepsPerGroup(kLeastGroupSpan, kMostGroupSpan), kMostSweepsPerPass);
        const SweepSchedule::Clock::time_point due = schedule.DueAfter(count);
        if (due <= now) {
            for (std::int64_t i = 0; i < count; ++i)
                schedule.Take(now);
            return count;
        }
        WaitForMessages(due);
    }
}

}  // namespace

bool SweepLoopRunning()
{
    return loopRunning;
}

void RunSweeps(TXImage3& xmg)
{
    Step last = DrawSweepsAndShow(xmg);
    if (loopRunning)
        return;  // nested: the running loop's pump carries on with this activation

    loopRunning = true;
    struct EndOfLoop {
        ~EndOfLoop() { loopRunning = false; }
    } endOfLoop;
    schedule.Restart(SweepRate, SweepSchedule::Clock::now());
    // Whether a sweep was drawn since the loop last slept on a quiet input, and when.
    bool drewSinceWait = last == Step::Drawn;
    SweepSchedule::Clock::time_point lastDrawn = SweepSchedule::Clock::now();
    const auto drawn = [&](bool any) {
        if (!any)
            return;
        drewSinceWait = true;
        lastDrawn = SweepSchedule::Clock::now();
    };
    for (;;) {
        // The end of the input ends the loop without a fade: the picture stays.
        if (last == Step::Ended)
            return;
        if (last == Step::Quiet) {
            if (drewSinceWait) {
                // Dry right after a sweep: what arrives before the next read
                // is drawn then, all at once.
                drewSinceWait = false;
                const SweepSchedule::Clock::time_point next = lastDrawn + kInputFrame;
                while (StopFlag == 0 && SweepSchedule::Clock::now() < next)
                    WaitForMessages(next);
            } else if (const auto due = TriggerStateDue()) {
                // Sleep until data or a message arrives, or until the band's
                // line about the trigger is due to say that it waits.
                WaitForMessagesOrData(WindowInput->Descriptor(), *due);
                RenewTriggerState();
            } else {
                WaitForMessagesOrData(WindowInput->Descriptor());
            }
            if (StopFlag == 1)
                return;
            // At a chosen rate one sweep, whose pace the schedule keeps from
            // there on; unlimited, all that has arrived.
            bool any = false;
            last = DrawSweepsAndShow(xmg, SweepRate == 0 ? kMostSweepsPerRead : 1, &any);
            drawn(any);
            continue;
        }
        Application->ProcessMessages();
        if (StopFlag == 1)
            return;
        // At a chosen rate, wait for the sweeps' time; unlimited, go straight on.
        std::int64_t count = 1;
        if (SweepRate != 0 || schedule.Rate() != 0) {
            count = AwaitNextSweeps();
            if (count == 0)
                return;
        }
        bool any = false;
        last = DrawSweepsAndShow(xmg, count, &any);
        drawn(any);
    }
}

void FadeOutPicture(TXImage3& xmg)
{
    for (int pass = 0; pass < sweep::kStopPasses; ++pass) {
        sweep::FadeOutPass(xmg.Rows[0], PictureGrid);
        xmg.Canvas()->Draw(0, 0, xmg.Bmp[0].get());
        xmg.Update();
    }
}
