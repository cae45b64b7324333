// Streams cut into sweeps, measured:
//   - --render of an f32 stream that a rising edge cuts once per 600 samples
//     (--trigger rising:0 --pretrigger 0 --holdoff 600 --samples 600) against
//     --render of the very same samples as 600-value f32 records, each fed
//     through a pipe by a thread while it is drawn (2.4 GB a side for 10^6
//     sweeps, never on the disk). The stream is made so that each triggered
//     sweep shows its period's raw samples unchanged (period_stream.h): both
//     sides draw the same picture (checked), and what differs is the stream's
//     reading and cutting against the records' reading. In this process through
//     the functions --render calls, alternating, best of 3; then once each with
//     the real program reading its standard input;
//   - the window reading a sound card's stream from a pipe: 2 channels of s16
//     at 48,000 instants a second, written every 10 ms, cut at a rising edge
//     through 0 into sweeps of 480 samples, for SECONDS: the CPU share of one
//     core that the program takes (every thread of this process but the
//     writer's; the X server's work is not in it), frames painted per second,
//     and the sweeps drawn against those that a SweepCutter cuts from the same
//     samples.
// Figures are printed; goals are stated beside them, never enforced.
//
// Run: xvfb-run -a -s "-screen 0 1280x1024x24" build-bench/bench/stream_window/stream_window_bench [SECONDS]
// (SECONDS: how long the sound card's stream lasts, default 10; without a
// display only the render figures are measured)

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "bench/stream_window/period_stream.h"
#include "bench/stream_window/sound_card_signal.h"
#include "bench/stream_window/sound_window.h"
#include "bench/stream_window/triggered_render.h"

namespace {

using stream_bench::StreamRenderPair;

constexpr std::int64_t kGoalSweeps = 1'000'000;
constexpr std::int64_t kPilotSweeps = 20'000;
// The longest that one side's run may take; fewer sweeps are measured when
// the pilot says that kGoalSweeps would take longer.
constexpr double kMostRunSeconds = 30.0;
constexpr int kInProcessRuns = 3;

const char* Met(bool met)
{
    return met ? "met" : "NOT met";
}

// The sweeps to measure: kGoalSweeps, or as many as the slower side draws in
// kMostRunSeconds by the pilot's wall time (whole thousands).
std::int64_t SweepsToMeasure()
{
    const stream_bench::PeriodStream pilot(kPilotSweeps);
    const StreamRenderPair pair = RenderInProcess(pilot, 1);
    if (!pair.problem.empty())
        return kGoalSweeps;
    const double perSweep = std::max(pair.records.wallSeconds, pair.triggered.wallSeconds) / kPilotSweeps;
    const auto fit = static_cast<std::int64_t>(kMostRunSeconds / perSweep / 1000) * 1000;
    return std::clamp(fit, kPilotSweeps, kGoalSweeps);
}

void PrintSide(const char* name, bool triggered, const stream_bench::RenderTimes& times)
{
    std::printf("    %-9s %8.0f sweeps/s; %8.0f sweeps/s   (%lld drawn; --input - %s)\n", name,
                times.SweepsPerCpuSecond(), times.SweepsPerWallSecond(), static_cast<long long>(times.sweeps),
                stream_bench::SideOptions(triggered).c_str());
}

void PrintRender()
{
    const std::int64_t sweeps = SweepsToMeasure();
    std::printf("--render of a triggered f32 stream against the same sweeps as f32 records (N = 600),"
                " each fed through a pipe:\n");
    if (sweeps < kGoalSweeps)
        std::printf(
            "    %lld sweeps a side instead of %lld: the pilot run says more would take over %.0f s\n",
            static_cast<long long>(sweeps), static_cast<long long>(kGoalSweeps), kMostRunSeconds);
    const stream_bench::PeriodStream stream(sweeps);
    const StreamRenderPair pair = RenderInProcess(stream, kInProcessRuns);
    if (!pair.problem.empty()) {
        std::printf("    not measured: %s\n", pair.problem.c_str());
        return;
    }
    std::printf("  in this process, %lld periods, best of %d alternating runs (CPU time; wall time):\n",
                static_cast<long long>(sweeps), kInProcessRuns);
    PrintSide("records", false, pair.records);
    PrintSide("triggered", true, pair.triggered);
    const bool sameSweeps = pair.records.sweeps == sweeps && pair.triggered.sweeps == sweeps;
    std::printf("    the same picture: %s; every period drawn on both sides: %s\n",
                pair.samePicture ? "yes" : "NO", sameSweeps ? "yes" : "NO");
    const double cpuRatio = pair.triggered.SweepsPerCpuSecond() / pair.records.SweepsPerCpuSecond();
    const double wallRatio = pair.triggered.SweepsPerWallSecond() / pair.records.SweepsPerWallSecond();
    std::printf("render triggered f32 stream / f32 records: %.2f by CPU time, %.2f by wall time"
                "   (goal >= 0.8: %s)\n",
                cpuRatio, wallRatio, Met(cpuRatio >= 0.8));

    const StreamRenderPair program = RenderWithProgram(VARNELLO_EXECUTABLE, stream);
    if (!program.problem.empty()) {
        std::printf("varnello --render --input -: not measured: %s\n", program.problem.c_str());
        return;
    }
    std::printf("\n  varnello --render OUT --input - (the real program), %lld periods, once each"
                " (CPU time; wall time):\n",
                static_cast<long long>(sweeps));
    std::printf("    records   %7.2f s; %7.2f s\n", program.records.cpuSeconds, program.records.wallSeconds);
    std::printf("    triggered %7.2f s; %7.2f s   (the same PNG: %s)\n", program.triggered.cpuSeconds,
                program.triggered.wallSeconds, program.samePicture ? "yes" : "NO");
    std::printf("varnello --render triggered / records, whole program: %.2f by CPU time, %.2f by wall time\n",
                program.records.cpuSeconds / program.triggered.cpuSeconds,
                program.records.wallSeconds / program.triggered.wallSeconds);
}

void PrintSoundCard(double seconds)
{
    stream_bench::SoundWindow window;
    if (!window.Shown()) {
        std::printf("\nwindow figures skipped: %s\n", window.Problem().c_str());
        return;
    }
    const stream_bench::SoundCardSignal signal(seconds);
    const InputOptions& input = window.Input();
    const std::int64_t expected = signal.SweepsCut(input.cut, input.triggerChannel - 1, input.channel - 1);
    const stream_bench::SoundWindowFigures f = window.Feed(signal);
    if (!f.ran) {
        std::printf("\nwindow reading a sound card's pipe: not measured\n");
        return;
    }
    std::printf("\nwindow reading a sound card's pipe: --input - %s; 440 Hz sine, 2 channels of s16 at"
                " %d instants/s, %zu-instant chunks every %lld ms, %.1f s of samples\n",
                stream_bench::SoundWindow::kOptions, stream_bench::SoundCardSignal::kInstantsPerSecond,
                stream_bench::SoundCardSignal::kInstantsPerChunk,
                static_cast<long long>(stream_bench::SoundCardSignal::kChunkPeriod.count()), seconds);
    std::printf("    the loop ended %.2f s after Run%s; writer at most %.1f ms late, its own CPU %.3f s"
                " (not counted)\n",
                f.wallSeconds, f.ended ? "" : " (STOPPED: the input did not end)", 1e3 * f.writerMostLate,
                f.writerCpuSeconds);
    std::printf("    CPU %.3f s of the program (%.3f s of its window thread); %ld frames painted,"
                " fewest in a whole second %ld; %lld malformed\n",
                f.processCpuSeconds, f.windowThreadCpuSeconds, f.frames, f.fewestFramesInASecond,
                static_cast<long long>(f.skipped));
    const double share = 100.0 * f.processCpuSeconds / f.wallSeconds;
    std::printf("window on a sound card's pipe: %.2f %% of a core   (goal <= 2 %%: %s)\n", share,
                Met(share <= 2.0));
    std::printf("window on a sound card's pipe: %.1f frames/s\n",
                static_cast<double>(f.frames) / f.wallSeconds);
    std::printf("window on a sound card's pipe: %lld sweeps drawn of the %lld that the stream holds"
                "   (goal: every one drawn: %s)\n",
                static_cast<long long>(f.drawn), static_cast<long long>(expected),
                Met(f.ended && f.drawn == expected && f.skipped == 0));
}

}  // namespace

int main(int argc, char** argv)
{
    const double seconds = argc > 1 ? std::strtod(argv[1], nullptr) : 10.0;
    PrintRender();
    std::fflush(stdout);
    PrintSoundCard(std::isfinite(seconds) && seconds > 0 ? seconds : 10.0);
    return 0;
}
