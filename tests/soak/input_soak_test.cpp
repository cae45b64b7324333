// Soak of the user's sweeps (--input) streamed through a pipe: resident memory
// stays flat however many sweeps come.
//   - `varnello --render OUT --input -` with a writer on its standard input
//     (csv, the default format), the child's VmRSS sampled while it reads;
//   - the program's window with an input on a pipe, as the entry sets it up,
//     Run clicked and f32 records written as fast as the window reads them, this
//     process's resident memory sampled while the loop runs.
//   - `varnello --render OUT --input - --format s16 ... --trigger rising:0` with
//     a writer of an endless sine on its standard input: a continuous stream
//     cut by the trigger, the child's VmRSS sampled while it reads.
// Counts come from the environment, small by default and full length in
// scripts/reliability.sh:
//   VARNELLO_INPUT_SOAK_SWEEPS             sweeps of 600 values through each
//   VARNELLO_STREAM_SOAK_SAMPLES           samples of the triggered stream
//   VARNELLO_INPUT_SOAK_RSS_ALLOWANCE_KB   growth allowed after the warm-up
// The warm-up is the first tenth of the sweeps; the growth is measured from
// there to the end of the input (after it, --render encodes the picture). Each test prints "RELIABILITY key
// value" lines for the reliability summary.

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <fcntl.h>
#include <filesystem>
#include <iostream>
#include <memory>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

#include "app/input/input_file.h"
#include "app/input/live_input.h"
#include "app/window/stop_flag.h"
#include "app/window/window_input.h"
#include "drive.h"
#include "program.h"
#include "support/process.h"
#include "support/settings.h"
#include "support/sweep_writer.h"
#include "support/wait.h"

namespace {

using Clock = std::chrono::steady_clock;
using test_support::Setting;

constexpr std::size_t kSamples = 600;
// However slow a loaded machine is, a million sweeps take far less.
constexpr auto kLimit = std::chrono::minutes(30);

drive::Program* program = nullptr;
int windowPipe = -1;  // the write end of the window's input

double Megabytes(std::size_t bytes)
{
    return static_cast<double>(bytes) / (1024.0 * 1024.0);
}

std::uint64_t Sweeps()
{
    return std::max<std::uint64_t>(10, Setting("VARNELLO_INPUT_SOAK_SWEEPS", 20000));
}

std::size_t Allowance()
{
    return static_cast<std::size_t>(Setting("VARNELLO_INPUT_SOAK_RSS_ALLOWANCE_KB", 8192)) * 1024;
}

// Resident memory sampled over a run: the highest of all samples, and of those
// taken while the input streams after the warm-up, the first, the last and the
// highest.
class ResidentTrack {
public:
    void Add(std::size_t bytes, bool streaming)
    {
        if (bytes == 0)  // the process has ended
            return;
        peak_ = std::max(peak_, bytes);
        if (!streaming)
            return;
        if (streamingSamples_++ == 0)
            start_ = bytes;
        streamingPeak_ = std::max(streamingPeak_, bytes);
        end_ = bytes;
    }

    std::uint64_t StreamingSamples() const { return streamingSamples_; }
    // How much the highest sample while streaming is above the first.
    std::size_t Growth() const { return streamingPeak_ - start_; }

    // "15.4 MB after warm-up, 15.8 MB at the end of the input (peak 19.2 MB, 2691 samples)"
    std::string Summary() const
    {
        char text[160];
        std::snprintf(text, sizeof text,
                      "%.1f MB after warm-up, %.1f MB at the end of the input (peak %.1f MB, %llu samples)",
                      Megabytes(start_), Megabytes(end_), Megabytes(peak_),
                      static_cast<unsigned long long>(streamingSamples_));
        return text;
    }

private:
    std::size_t start_ = 0;
    std::size_t end_ = 0;
    std::size_t peak_ = 0;
    std::size_t streamingPeak_ = 0;
    std::uint64_t streamingSamples_ = 0;
};

TEST(InputSoak, RenderOfAPipedInputStaysFlat)
{
    const std::uint64_t sweeps = Sweeps();
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const std::string out = dir.filePath(QStringLiteral("out.png")).toStdString();

    int ends[2];
    ASSERT_EQ(::pipe2(ends, O_CLOEXEC), 0);
    process::Options options;
    options.arguments = {VARNELLO_EXECUTABLE, "--render", out, "--input", "-"};
    options.standardInput = ends[0];
    process::Child child(options);
    ::close(ends[0]);
    if (!child.Started()) {
        ::close(ends[1]);
        FAIL() << "varnello did not start";
    }

    const Clock::time_point start = Clock::now();
    test_support::SweepWriter writer(ends[1], {test_support::SweepText::Csv, kSamples, sweeps, 0});
    ResidentTrack resident;
    // A sample whenever the child has not ended within the sampling period.
    while (!child.WaitForExit(std::chrono::milliseconds(10))) {
        if (Clock::now() - start > kLimit) {
            child.Kill();
            ADD_FAILURE() << "gave up after " << writer.Written() << " sweeps written";
            break;
        }
        // Streaming until the writer has put the last sweep into the pipe; then
        // the child reads the rest and writes the picture.
        resident.Add(drive::ResidentBytesOf(child.pid()), writer.Written() >= sweeps / 10 && !writer.Done());
    }
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    const process::Result result = child.Collect();

    EXPECT_EQ(result.exitStatus, 0) << result.err;
    EXPECT_TRUE(writer.Done());
    EXPECT_FALSE(writer.Failed()) << "varnello stopped reading before the end";
    EXPECT_EQ(writer.Written(), sweeps);
    std::error_code noFile;
    EXPECT_GT(std::filesystem::file_size(out, noFile), 1000u) << "no picture written";
    ASSERT_GE(resident.StreamingSamples(), 2u) << "too few samples after the warm-up to tell";
    EXPECT_LE(resident.Growth(), Allowance())
        << "resident memory grew by " << Megabytes(resident.Growth()) << " MB: " << resident.Summary();

    std::printf(
        "RELIABILITY input_render_sweeps %llu csv sweeps of %zu values piped into varnello --render in"
        " %.1f s\n",
        static_cast<unsigned long long>(sweeps), kSamples, seconds);
    std::printf("RELIABILITY input_render_rss %s\n", resident.Summary().c_str());
}

std::uint64_t StreamSamples()
{
    return std::max<std::uint64_t>(1 << 20, Setting("VARNELLO_STREAM_SOAK_SAMPLES", 200'000'000));
}

// A triggered stream of s16 samples (a sine of 512 samples a period, from a
// buffer of whole periods written over and over) piped into --render: memory
// stays flat, with a pretrigger and a holdoff that hold no buffer of their own.
TEST(InputSoak, RenderOfATriggeredStreamStaysFlat)
{
    const std::uint64_t samples = StreamSamples();
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const std::string out = dir.filePath(QStringLiteral("stream.png")).toStdString();

    int ends[2];
    ASSERT_EQ(::pipe2(ends, O_CLOEXEC), 0);
    process::Options options;
    options.arguments = {VARNELLO_EXECUTABLE, "--render",     out,         "--input",   "-",
                         "--format",          "s16",          "--samples", "480",       "--trigger",
                         "rising:0",          "--pretrigger", "50%",       "--holdoff", "100000",
                         "--range",           "-1.2:1.2"};
    options.standardInput = ends[0];
    process::Child child(options);
    ::close(ends[0]);
    if (!child.Started()) {
        ::close(ends[1]);
        FAIL() << "varnello did not start";
    }

    constexpr std::size_t kPeriod = 512;
    std::vector<std::int16_t> periods(64 * kPeriod);
    for (std::size_t i = 0; i < periods.size(); ++i)
        periods[i] = static_cast<std::int16_t>(
            std::lround(30000.0 * std::sin(6.283185307179586 * static_cast<double>(i % kPeriod) / kPeriod)));
    std::atomic<std::uint64_t> written{0};
    std::atomic<bool> failed{false};
    std::thread writer([&] {
        const auto* bytes = reinterpret_cast<const char*>(periods.data());
        const std::size_t whole = periods.size() * sizeof(std::int16_t);
        while (written < samples && !failed) {
            const std::size_t size =
                std::min<std::uint64_t>(whole, (samples - written) * sizeof(std::int16_t));
            std::size_t at = 0;
            while (at < size) {
                const ssize_t n = ::write(ends[1], bytes + at, size - at);
                if (n <= 0) {
                    failed = true;
                    break;
                }
                at += static_cast<std::size_t>(n);
            }
            written += at / sizeof(std::int16_t);
        }
        ::close(ends[1]);
    });

    const Clock::time_point start = Clock::now();
    ResidentTrack resident;
    while (!child.WaitForExit(std::chrono::milliseconds(10))) {
        if (Clock::now() - start > kLimit) {
            child.Kill();
            ADD_FAILURE() << "gave up after " << written << " samples written";
            break;
        }
        const std::uint64_t now = written;
        resident.Add(drive::ResidentBytesOf(child.pid()), now >= samples / 10 && now < samples);
    }
    writer.join();
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    const process::Result result = child.Collect();

    EXPECT_EQ(result.exitStatus, 0) << result.err;
    EXPECT_FALSE(failed) << "varnello stopped reading before the end";
    EXPECT_EQ(written, samples);
    std::error_code noFile;
    EXPECT_GT(std::filesystem::file_size(out, noFile), 1000u) << "no picture written";
    ASSERT_GE(resident.StreamingSamples(), 2u) << "too few samples after the warm-up to tell";
    EXPECT_LE(resident.Growth(), Allowance())
        << "resident memory grew by " << Megabytes(resident.Growth()) << " MB: " << resident.Summary();

    std::printf(
        "RELIABILITY stream_render_samples %llu s16 samples piped into varnello --render with a trigger"
        " in %.1f s\n",
        static_cast<unsigned long long>(samples), seconds);
    std::printf("RELIABILITY stream_render_rss %s\n", resident.Summary().c_str());
}

TEST(InputSoak, WindowFedByAPipeStaysFlat)
{
    ASSERT_TRUE(WindowInput);
    const std::uint64_t sweeps = Sweeps();
    const Clock::time_point start = Clock::now();
    test_support::SweepWriter writer(windowPipe, {test_support::SweepText::F32, kSamples, sweeps, 0});
    windowPipe = -1;  // the writer closes it

    ResidentTrack resident;
    QTimer sample;
    QObject::connect(&sample, &QTimer::timeout, [&] {
        resident.Add(drive::ResidentBytes(),
                     WindowInput->SweepsDrawn() >= static_cast<std::int64_t>(sweeps / 10) &&
                         !WindowInput->Ended());
        if (Clock::now() - start > kLimit && StopFlag == 0) {
            ADD_FAILURE() << "gave up after " << WindowInput->SweepsDrawn() << " sweeps drawn";
            drive::Click(program->stop());
        }
    });
    sample.start(10);
    drive::Click(program->run());  // returns at the end of the input
    sample.stop();
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();

    EXPECT_TRUE(WindowInput->Ended());
    EXPECT_EQ(WindowInput->SweepsDrawn(), static_cast<std::int64_t>(sweeps));
    EXPECT_EQ(WindowInput->Skipped(), 0);
    EXPECT_FALSE(writer.Failed());
    ASSERT_GE(resident.StreamingSamples(), 2u) << "too few samples after the warm-up to tell";
    EXPECT_LE(resident.Growth(), Allowance())
        << "resident memory grew by " << Megabytes(resident.Growth()) << " MB: " << resident.Summary();

    std::printf(
        "RELIABILITY input_window_sweeps %lld f32 sweeps of %zu values drawn by the window from a pipe"
        " in %.1f s\n",
        static_cast<long long>(WindowInput->SweepsDrawn()), kSamples, seconds);
    std::printf("RELIABILITY input_window_rss %s\n", resident.Summary().c_str());
}

// As the program entry does for --input on a pipe: the window's input, set before
// start-up; the test writes into the other end.
bool OpenWindowInput()
{
    int ends[2];
    if (::pipe2(ends, O_CLOEXEC) != 0)
        return false;
    auto file = std::make_unique<input::InputFile>("/proc/self/fd/" + std::to_string(ends[0]));
    ::close(ends[0]);
    if (!file->Error().empty()) {
        ::close(ends[1]);
        return false;
    }
    windowPipe = ends[1];
    WindowInput = std::make_unique<input::LiveInput>(std::move(file), input::Format::F32, kSamples,
                                                     input::kDefaultRange, std::cerr);
    return true;
}

}  // namespace

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    if (!OpenWindowInput()) {
        std::fprintf(stderr, "cannot make the window's input pipe\n");
        return 1;
    }
    int result = 1;
    {
        drive::Program started(drive::GreyPaletteFile());
        program = &started;
        if (const auto shown = test_support::WaitExposedAndActive(started.window()); !shown) {
            std::fprintf(stderr, "%s\n", shown.message());
            return 1;
        }
        result = RUN_ALL_TESTS();
        program = nullptr;
    }
    WindowInput.reset();
    if (windowPipe >= 0)
        ::close(windowPipe);
    return result;
}
