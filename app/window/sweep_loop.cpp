#include "app/window/sweep_loop.h"

#include "app/sweep/step_signal.h"
#include "app/window/stop_flag.h"
#include "app/window/window_input.h"
#include "app/sweep/sweep.h"
#include "app/pace/persistence.h"
#include "app/pace/sweep_rate.h"
#include "app/pace/sweep_schedule.h"
#include "platform/message_wait.h"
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

// The next sweep into bitmap 0, the program's own or the input's, with the
// fades of the persistence chosen now, and the picture handed to the image
// control (which converts it when it next paints, at most once per screen
// frame). The program's own sweeps are always Drawn. The row table is taken
// anew for every sweep: a new palette between two sweeps replaces it.
Step DrawSweepAndShow(TXImage3& xmg)
{
    Step step = Step::Drawn;
    const sweep::FadeRule fade = FadeRuleOf(Persistence);
    if (WindowInput) {
        step = WindowInput->DrawNext(xmg.Rows[0], SweepCount, fade, PictureGrid);
        ShowInputNote();
    } else {
        Plotter().DrawSweep(xmg.Rows[0], Deviates(), SweepCount, fade, PictureGrid);
    }
    if (step == Step::Drawn)
        xmg.Canvas()->Draw(0, 0, xmg.Bmp[0].get());
    return step;
}

// The pace of a loop at a chosen rate: when the next sweep is due.
SweepSchedule schedule;

// Holds a paced loop until its next sweep is due, dispatching messages and
// sleeping between them. A new rate restarts the schedule, so that it counts
// from the next sweep on. False when StopFlag became 1 meanwhile.
bool AwaitNextSweep()
{
    for (;;) {
        if (StopFlag == 1)
            return false;
        const SweepSchedule::Clock::time_point now = SweepSchedule::Clock::now();
        if (SweepRate != schedule.Rate())
            schedule.Restart(SweepRate, now);
        if (SweepRate == 0)
            return true;
        if (schedule.Due() <= now) {
            schedule.Take(now);
            return true;
        }
        WaitForMessages(schedule.Due());
    }
}

}  // namespace

bool SweepLoopRunning()
{
    return loopRunning;
}

void RunSweeps(TXImage3& xmg)
{
    Step last = DrawSweepAndShow(xmg);
    if (loopRunning)
        return;  // nested: the running loop's pump carries on with this activation

    loopRunning = true;
    struct EndOfLoop {
        ~EndOfLoop() { loopRunning = false; }
    } endOfLoop;
    schedule.Restart(SweepRate, SweepSchedule::Clock::now());
    for (;;) {
        // The end of the input ends the loop without a fade: the picture stays.
        if (last == Step::Ended)
            return;
        // A quiet input: sleep until data or a message arrives.
        if (last == Step::Quiet)
            WaitForMessagesOrData(WindowInput->Descriptor());
        else
            Application->ProcessMessages();
        if (StopFlag == 1)
            return;
        // At a chosen rate, wait for the sweep's time (a quiet input has already
        // had its turn); unlimited, go straight on.
        if (last != Step::Quiet && (SweepRate != 0 || schedule.Rate() != 0) && !AwaitNextSweep())
            return;
        last = DrawSweepAndShow(xmg);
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
