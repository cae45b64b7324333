// The user's sweeps (--input), measured:
//   - --render of an f32 file of 600-sample sweeps against --render of as many of
//     the program's own sweeps, side by side in this process through the
//     functions that --render calls, and with the real program. The file holds
//     the program's own sweeps, so that both sides draw the same picture (checked)
//     and what differs is reading and mapping; a file of noisier made-up sweeps
//     is measured as well;
//   - the program's window fed by a pipe at a steady 10,000 sweeps per second
//     (f32 records, then csv lines, of 600 values): frames painted per second and
//     sweeps drawn;
//   - the window while Run waits on a pipe that stays silent: CPU time;
//   - for comparison, the frames that the window paints when a busy loop only
//     redraws the picture, on this machine at this time.
// Figures are printed; goals are stated beside them, never enforced.
//
// Run: xvfb-run -a -s "-screen 0 1280x1024x24" build/bench/input_window/input_window_bench [SECONDS]
// (SECONDS: how long each pipe is fed, default 10; without a display only the
// render figures are measured)

#include <QApplication>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "bench/input_window/piped_window.h"
#include "bench/input_window/render_side_by_side.h"

namespace {

constexpr std::int64_t kRenderSweeps = 50'000;
constexpr std::size_t kSamples = 600;
constexpr int kInProcessRuns = 5;
constexpr int kProgramRuns = 3;
constexpr double kPipeRate = 10'000;

const char* Met(bool met)
{
    return met ? "met" : "NOT met";
}

// The in-process comparison of `file` with the program's own sweeps; its ratio
// by CPU time, or 0 when it could not be measured.
double PrintInProcess(const TempSweepFile& file, const char* what)
{
    const RenderPair pair = RenderInProcess(file, kInProcessRuns);
    if (!pair.problem.empty()) {
        std::printf("render input f32, %s: not measured: %s\n", what, pair.problem.c_str());
        return 0;
    }
    const std::int64_t n = file.Sweeps();
    std::printf(
        "\n--render in this process, %lld sweeps, best of %d alternating runs (CPU time; wall time):\n",
        static_cast<long long>(n), kInProcessRuns);
    std::printf("    own sweeps:                       %8.0f sweeps/s; %8.0f sweeps/s\n",
                pair.own.SweepsPerCpuSecond(n), pair.own.SweepsPerWallSecond(n));
    std::printf("    input f32 file, %-20s %8.0f sweeps/s; %8.0f sweeps/s   (the same picture: %s)\n", what,
                pair.input.SweepsPerCpuSecond(n), pair.input.SweepsPerWallSecond(n),
                pair.samePicture ? "yes" : "no");
    const double cpuRatio = pair.own.cpuSeconds / pair.input.cpuSeconds;
    std::printf("    input / own: %.2f by CPU time, %.2f by wall time\n", cpuRatio,
                pair.own.wallSeconds / pair.input.wallSeconds);
    return cpuRatio;
}

void PrintRender()
{
    {
        // Sweeps noisier than the program's own: their deposits cost more.
        const TempSweepFile madeUp(TempSweepFile::Content::MadeUp, kRenderSweeps);
        PrintInProcess(madeUp, "made-up noisy sweeps");
    }
    const TempSweepFile file(TempSweepFile::Content::OwnSweeps, kRenderSweeps);
    const double ratio = PrintInProcess(file, "the own sweeps");
    if (ratio > 0)
        std::printf(
            "render input f32 (%zu samples) / render own sweeps: %.2f by CPU time, the same sweeps on both"
            " sides   (goal >= 0.8: %s)\n",
            TempSweepFile::kSamples, ratio, Met(ratio >= 0.8));

    const RenderPair program = RenderWithProgram(VARNELLO_EXECUTABLE, file, kProgramRuns);
    if (!program.problem.empty()) {
        std::printf("varnello --render: not measured: %s\n", program.problem.c_str());
        return;
    }
    std::printf(
        "\nvarnello --render, %lld sweeps, best of %d (CPU time; wall time): own sweeps %.3f s; %.3f s,"
        " input f32 file of them %.3f s; %.3f s\n",
        static_cast<long long>(file.Sweeps()), kProgramRuns, program.own.cpuSeconds, program.own.wallSeconds,
        program.input.cpuSeconds, program.input.wallSeconds);
    std::printf("varnello --render input f32 (%zu samples) / own sweeps, whole program: %.2f by CPU time,"
                " %.2f by wall time\n",
                TempSweepFile::kSamples, program.own.cpuSeconds / program.input.cpuSeconds,
                program.own.wallSeconds / program.input.wallSeconds);
}

void PrintFeed(PipedWindow& window, test_support::SweepText format, double seconds)
{
    test_support::SweepFeed feed;
    feed.format = format;
    feed.samples = kSamples;
    feed.rate = kPipeRate;
    feed.sweeps = static_cast<std::uint64_t>(kPipeRate * seconds);
    const PipeFeedFigures f = window.Feed(feed);
    const char* name = format == test_support::SweepText::F32 ? "f32" : "csv";
    if (!f.ran) {
        std::printf("window fed by a pipe (%s): not measured\n", name);
        return;
    }
    const double frameRate = static_cast<double>(f.frames) / f.wallSeconds;
    const bool allDrawn = f.ended && f.drawn == static_cast<std::int64_t>(feed.sweeps) && f.skipped == 0;
    std::printf("\nwindow fed by a pipe, %s, %zu values a sweep: %lld sweeps written in %.2f s"
                " (at most %llu behind the pace), the loop ended %.2f s after Run%s\n",
                name, kSamples, static_cast<long long>(f.written), f.writerSeconds,
                static_cast<unsigned long long>(f.writerMostBehind), f.wallSeconds,
                f.ended ? "" : " (STOPPED: the input did not end)");
    std::printf("    %ld frames painted, fewest in a whole second %ld; window thread CPU %.0f %% of a core;"
                " %lld malformed\n",
                f.frames, f.fewestFramesInASecond, 100.0 * f.threadCpuSeconds / f.wallSeconds,
                static_cast<long long>(f.skipped));
    std::printf("window fed by a pipe at 10,000 sweeps/s (%s): %.1f frames/s, %lld of %llu sweeps drawn"
                "   (goal >= 50 frames/s, all drawn: %s)\n",
                name, frameRate, static_cast<long long>(f.drawn),
                static_cast<unsigned long long>(feed.sweeps), Met(frameRate >= 50.0 && allDrawn));
}

void PrintPaintPace(PipedWindow& window, double seconds)
{
    const PaintPaceFigures p = window.RedrawOnly(seconds);
    if (!p.ran)
        return;
    std::printf(
        "\nthe same window redrawing the picture in a busy loop, without sweeps or input: %.1f frames/s"
        "   (paced at one per 16 ms: at most about 62.5)\n",
        static_cast<double>(p.frames) / p.wallSeconds);
}

void PrintSilent(PipedWindow& window)
{
    const SilentPipeFigures s = window.Silent(3.0);
    if (!s.ran) {
        std::printf("window on a silent pipe: not measured\n");
        return;
    }
    std::printf("\nwindow on a silent pipe, Run active%s: %.2f s, %.3f s CPU of the program (%.3f s of its"
                " window thread), %ld frames painted\n",
                s.running ? "" : " (the loop was NOT running all along)", s.wallSeconds, s.processCpuSeconds,
                s.threadCpuSeconds, s.frames);
    std::printf("window on a silent pipe: %.2f %% of a core   (goal about 0 %%)\n",
                100.0 * s.processCpuSeconds / s.wallSeconds);
}

}  // namespace

int main(int argc, char** argv)
{
    const double seconds = argc > 1 ? std::strtod(argv[1], nullptr) : 10.0;
    PrintRender();
    PipedWindow window;
    if (!window.Shown()) {
        std::printf("\nwindow figures skipped: no display (run under xvfb-run)\n");
        return 0;
    }
    PrintSilent(window);
    PrintPaintPace(window, 3.0);
    PrintFeed(window, test_support::SweepText::F32, seconds);
    PrintFeed(window, test_support::SweepText::Csv, seconds);
    return 0;
}
