/*
 * Times the drawing of sweeps read from a file against the program's own generated sweeps.
 * TempSweepFile writes the records, and RenderOnce turns either source into PNG bytes in this
 * process, while RenderWithProgram starts the real executable for each run. Both measurements
 * alternate the two sides and let Keep hold the fastest times. The first failure is put in problem
 * and ends the measurement, so callers look at problem before they use the rates.
 */
#include "bench/input_window/render_side_by_side.h"

#include <sys/resource.h>

#include <algorithm>
#include <array>
#include <limits>
#include <chrono>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>

#include "app/input/input_file.h"
#include "app/input/sweep_stream.h"
#include "app/render/render.h"
#include "app/render/render_input.h"
#include "app/render/render_progress.h"
#include "app/sweep/step_signal.h"
#include "app/sweep/sweep.h"
#include "platform/png_encoder.h"
#include "support/process.h"
#include "support/sweep_writer.h"

namespace {

using Clock = std::chrono::steady_clock;

double ThreadCpuSeconds()
{
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

double ChildrenCpuSeconds()
{
    // RUSAGE_CHILDREN counts only children already waited for, so a difference belongs to one
    // child only if that child, and no other, was reaped in between.
    rusage usage{};
    getrusage(RUSAGE_CHILDREN, &usage);
    const auto seconds = [](const timeval& t) {
        return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) * 1e-6;
    };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

void Keep(RenderRate& rate, double cpu, double wall)
{
    // The two minima are independent: runs of 2.0 s CPU, 2.5 s wall and 1.8 s CPU, 2.6 s wall
    // leave 1.8 and 2.5. The first run is taken as it is, since the initial 0 would win every min.
    rate.cpuSeconds = rate.ran ? std::min(rate.cpuSeconds, cpu) : cpu;
    rate.wallSeconds = rate.ran ? std::min(rate.wallSeconds, wall) : wall;
    rate.ran = true;
}

// One --render in this process, its PNG in `png`; nullopt when it went well,
// else what went wrong.
std::optional<std::string> RenderOnce(const TempSweepFile* input, std::int64_t sweeps,
                                      std::vector<std::uint8_t>& png)
{
    // Grey, entry n of level n: every palette index its own colour (entry 1,
    // which the grid's colour replaces, included), so equal PNGs are equal pictures.
    PaletteSource pal{};
    for (std::size_t n = 0; n < pal.size() / 4; ++n)
        pal[4 * n] = pal[4 * n + 1] = pal[4 * n + 2] = static_cast<std::uint8_t>(n);
    TBitmap bitmap;
    // Drawing goes through rows and the encoder reads bitmap, so bitmap must stay alive, and the
    // same object, until encoding.
    const TRowTable rows = PreparePicture(pal, bitmap);
    std::ostringstream quiet;
    {
        RenderProgress progress(quiet, false);
        // A null input selects the program's own sweeps, whose number must fit in 32 bits. With a
        // file, sweeps is not used and the stream decides how many are drawn.
        if (input) {
            input::InputFile file(input->Path());
            if (!file.Error().empty())
                return "cannot read " + input->Path() + ": " + file.Error();
            input::SweepStream stream(file, input::Format::F32, TempSweepFile::kSamples);
            if (auto problem =
                    DrawInputSweeps(rows, stream, input::kDefaultRange, 0, sweep::kRunFade, &progress))
                return problem;
        } else {
            DrawOwnSweeps(rows, static_cast<std::int32_t>(sweeps), sweep::kRunFade, &progress);
        }
    }
    png = EncodePng(bitmap);
    if (png.empty())
        return std::string("the PNG encoder failed");
    return std::nullopt;
}

}  // namespace

TempSweepFile::TempSweepFile(Content content, std::int64_t sweeps) : sweeps_(sweeps)
{
    std::string pattern = (std::filesystem::temp_directory_path() / "varnello-bench.XXXXXX").string();
    // mkdtemp fills in the X's in place, so pattern then names the folder. folder_ is set before
    // anything is written, so that the destructor also removes a partial file.
    if (!::mkdtemp(pattern.data()))
        return;
    folder_ = pattern;
    const std::string path = folder_ + "/sweeps.f32";
    std::ofstream out(path, std::ios::binary);
    if (content == Content::OwnSweeps) {
        // As DrawOwnSweeps draws them: the deviates from their start state, taken
        // in the order of SweepPlotter::DrawSamples.
        BuildStepSignal();
        const sweep::SweepPlotter plotter{sweep::Signal(StepSignal)};
        sweep::GaussianSource deviates;
        std::array<std::int32_t, sweep::SweepPlotter::kSamples> noise{};
        std::array<std::int32_t, sweep::SweepPlotter::kSamples> rows{};
        std::array<float, kSamples> values{};
        // Set once, as the loop below fills from index 1 on; SweepPlotter::kSamples may therefore
        // be at most kSamples - 1.
        values[0] = std::numeric_limits<float>::quiet_NaN();
        for (std::int64_t k = 0; k < sweeps; ++k) {
            // The offset takes its deviate before the sweep's noise does. One source serves all
            // sweeps, so an extra or missing draw would shift everything after it.
            const std::int32_t offset = sweep::SweepOffsetFromDeviate(deviates.Next(0.0, 7.0));
            plotter.SampleNoise(offset, deviates, noise);
            // Row 150, for example, is stored as (150 - 100) / 200 = 0.25, and 200 * 0.25 + 0.5 =
            // 50.5 lies in [50, 51), which is row 150 again.
            plotter.RowsFromNoise(offset, noise, rows);
            // Row y holds the values whose 200 w + 0.5 lies in [y - 100, y - 99):
            // (y - 100) / 200 lies there with room to spare for the float's rounding.
            for (std::size_t j = 0; j < rows.size(); ++j)
                values[j + 1] = static_cast<float>((rows[j] - 100) / 200.0);
            out.write(reinterpret_cast<const char*>(values.data()), sizeof values);
        }
    } else {
        // The writer's set repeats: each of its sweeps made once, then copied.
        std::vector<std::string> set;
        for (std::int64_t k = 0; k < sweeps; ++k) {
            const auto index =
                static_cast<std::size_t>(static_cast<std::uint64_t>(k) % test_support::kSweepSetSize);
            // During the first kSweepSetSize sweeps index equals both k and the set's size, so
            // push_back lands at index; after that the entries are reused from 0.
            if (set.size() <= index)
                set.push_back(test_support::SweepBytes(test_support::SweepText::F32, kSamples,
                                                       static_cast<std::uint64_t>(k)));
            out << set[index];
        }
    }
    // A failed open or write leaves the stream in a failed state, so path_ stays empty unless
    // everything was written.
    if (out.flush())
        path_ = path;
}

TempSweepFile::~TempSweepFile()
{
    if (!folder_.empty()) {
        // With an error_code, remove_all reports a file system error instead of throwing out of
        // the destructor.
        std::error_code ignored;
        std::filesystem::remove_all(folder_, ignored);
    }
}

RenderPair RenderInProcess(const TempSweepFile& file, int runs)
{
    RenderPair pair;
    if (file.Path().empty()) {
        pair.problem = "the temporary f32 file could not be written";
        return pair;
    }
    std::vector<std::uint8_t> ownPng;
    std::vector<std::uint8_t> inputPng;
    // A first render of each, untimed: the file in the page cache, the code warm.
    for (const TempSweepFile* input : {static_cast<const TempSweepFile*>(nullptr), &file})
        if (auto problem = RenderOnce(input, file.Sweeps(), input ? inputPng : ownPng)) {
            pair.problem = *problem;
            return pair;
        }
    pair.samePicture = ownPng == inputPng;
    for (int run = 0; run < runs; ++run) {
        // Alternating spreads any drift in the machine's speed over both sides. With runs at 0
        // neither rate has ran set, and its per-second figures would divide by zero.
        for (const TempSweepFile* input : {static_cast<const TempSweepFile*>(nullptr), &file}) {
            std::vector<std::uint8_t> png;
            const Clock::time_point wallStart = Clock::now();
            const double cpuStart = ThreadCpuSeconds();
            if (auto problem = RenderOnce(input, file.Sweeps(), png)) {
                pair.problem = *problem;
                return pair;
            }
            const double cpu = ThreadCpuSeconds() - cpuStart;
            const double wall = std::chrono::duration<double>(Clock::now() - wallStart).count();
            Keep(input ? pair.input : pair.own, cpu, wall);
        }
    }
    return pair;
}

RenderPair RenderWithProgram(const std::string& program, const TempSweepFile& file, int runs)
{
    RenderPair pair;
    if (file.Path().empty()) {
        pair.problem = "the temporary f32 file could not be written";
        return pair;
    }
    // Both sides overwrite one PNG in the temporary folder, which is removed with file. The
    // pictures are not compared here, so samePicture stays false.
    const std::string out = file.Path() + ".png";
    const std::vector<std::string> own = {program, "--render", out, "--sweeps",
                                          std::to_string(file.Sweeps())};
    const std::vector<std::string> input = {program,   "--render",  out,
                                            "--input", file.Path(), "--format",
                                            "f32",     "--samples", std::to_string(TempSweepFile::kSamples)};
    for (int run = 0; run < runs; ++run) {
        for (const auto* arguments : {&own, &input}) {
            process::Options options;
            options.arguments = *arguments;
            const Clock::time_point wallStart = Clock::now();
            const double cpuStart = ChildrenCpuSeconds();
            const process::Result result = process::Run(options, std::chrono::minutes(5));
            const double cpu = ChildrenCpuSeconds() - cpuStart;
            const double wall = std::chrono::duration<double>(Clock::now() - wallStart).count();
            // The times of a failed or unfinished run are dropped, while those of earlier runs
            // stay in pair beside the problem.
            if (!result.finished || result.exitStatus != 0) {
                pair.problem = "varnello --render failed: " + result.err;
                return pair;
            }
            Keep(arguments == &input ? pair.input : pair.own, cpu, wall);
        }
    }
    return pair;
}
