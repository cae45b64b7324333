/*
 * Draws the same sweeps from ready-cut f32 records and from a stream cut at its trigger, and times
 * both while a PipeFeeder fills the pipe that is read. SideOptions supplies the options to the
 * in-process runs and to the real program alike, so both measure the same work. RenderInProcess
 * repeats RenderOnce and lets Keep hold the least times; RenderWithProgram starts the program once
 * a side and takes its CPU time from the usage of ended children. Both finish by comparing the two
 * sides' PNG bytes. The first failure stops the measurement and fills the pair's problem, so look
 * at that before the figures.
 */
#include "bench/stream_window/triggered_render.h"

#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <sstream>
#include <string_view>
#include <unistd.h>
#include <vector>

#include "app/command_line/command_line.h"
#include "app/pace/persistence.h"
#include "app/render/render.h"
#include "app/render/render_input.h"
#include "app/render/render_progress.h"
#include "app/stream_sweeps/open_sweeps.h"
#include "platform/png_encoder.h"
#include "support/process.h"

namespace stream_bench {

namespace {

using Clock = std::chrono::steady_clock;

// Counts the calling thread alone, so both readings of a difference must come from the same
// thread.
double ThreadCpuSeconds()
{
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

// The kernel adds a child here only once it has ended and been waited for. A difference taken
// around process::Run is therefore that child's whole user and system time.
double ChildrenCpuSeconds()
{
    rusage usage{};
    getrusage(RUSAGE_CHILDREN, &usage);
    const auto seconds = [](const timeval& t) {
        return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) * 1e-6;
    };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

// The two minima are kept apart and may come from different runs: 2.0 s CPU with 2.5 s wall, then
// 1.9 s with 2.7 s, leaves 1.9 and 2.5. The first run is taken as it is, because the initial zeros
// would win every minimum.
void Keep(RenderTimes& times, double cpu, double wall, std::int64_t sweeps)
{
    times.cpuSeconds = times.ran ? std::min(times.cpuSeconds, cpu) : cpu;
    times.wallSeconds = times.ran ? std::min(times.wallSeconds, wall) : wall;
    times.sweeps = sweeps;
    times.ran = true;
}

// Splits at white space only, with no quoting: "--range -1.5:1.5" gives two words. An option value
// with a space in it would be torn apart.
std::vector<std::string> Words(const std::string& text)
{
    std::istringstream in(text);
    return {std::istream_iterator<std::string>(in), std::istream_iterator<std::string>()};
}

// The sweeps of a source, counted on their way through: one more virtual call
// per event, the same on both sides.
class CountedSweeps final : public input::SweepSource {
public:
    // The source is borrowed and must outlive this object.
    explicit CountedSweeps(input::SweepSource& source) : source_(source) {}

    Step Next(bool wait) override
    {
        // Only a Sweep step counts; the other steps pass through uncounted. Restart does not set
        // the count back.
        const Step step = source_.Next(wait);
        if (step == Step::Sweep)
            ++sweeps_;
        return step;
    }
    std::span<const double> Values() const override { return source_.Values(); }
    std::size_t SweepLength() const override { return source_.SweepLength(); }
    std::int64_t Line() const override { return source_.Line(); }
    const std::string& Problem() const override { return source_.Problem(); }
    const char* PieceName() const override { return source_.PieceName(); }
    const std::string& Name() const override { return source_.Name(); }
    const std::string& ReadError() const override { return source_.ReadError(); }
    int Descriptor() const override { return source_.Descriptor(); }
    std::uint64_t BytesRead() const override { return source_.BytesRead(); }
    std::optional<std::uint64_t> Size() const override { return source_.Size(); }
    bool Restart() override { return source_.Restart(); }
    void Rearm() override { source_.Rearm(); }

    std::int64_t Sweeps() const { return sweeps_; }

private:
    input::SweepSource& source_;
    std::int64_t sweeps_ = 0;
};

struct Run {
    double cpu = 0;
    double wall = 0;
    std::int64_t sweeps = 0;
    std::vector<std::uint8_t> png;
};

// One --render of a side in this process, its input a pipe fed meanwhile.
std::optional<std::string> RenderOnce(const PeriodStream& stream, bool triggered, Run& run)
{
    int ends[2];
    // Close-on-exec keeps both ends out of any program started meanwhile. A stray copy of the
    // write end would hold back the end of input.
    if (::pipe2(ends, O_CLOEXEC) != 0)
        return std::string("cannot make a pipe");
    // The read end is named by its path under /proc, so the input is opened by name as a user's
    // file would be. The PNG name only satisfies the parser: the picture stays in memory.
    std::vector<std::string> words = {"--render", "unused.png", "--input",
                                      "/proc/self/fd/" + std::to_string(ends[0])};
    for (std::string& word : Words(SideOptions(triggered)))
        words.push_back(std::move(word));
    // These views point into words, which must stay unchanged while they are in use.
    const std::vector<std::string_view> arguments(words.begin(), words.end());
    const CommandLine line = ParseCommandLine(arguments);
    // No feeder or input has taken the pipe yet, so both ends are closed by hand here.
    if (line.command != Command::Render || !line.input) {
        ::close(ends[0]);
        ::close(ends[1]);
        return "the options are rejected: " + line.error;
    }
    // Grey, entry n of level n: every palette index its own colour (entry 1,
    // which the grid's colour replaces, included), so equal PNGs are equal pictures.
    PaletteSource pal{};
    for (std::size_t n = 0; n < pal.size() / 4; ++n)
        pal[4 * n] = pal[4 * n + 1] = pal[4 * n + 2] = static_cast<std::uint8_t>(n);

    // The feeder gets the write end, which this function does not close from here on. It is
    // declared before the opened input so that, on every return, the input goes first and a feeder
    // still writing finds no reader instead of a full pipe.
    const PipeFeeder feeder(ends[1], triggered ? stream.Triggered() : stream.Records());
    const Clock::time_point wallStart = Clock::now();
    const double cpuStart = ThreadCpuSeconds();
    stream_sweeps::OpenedSweeps opened = stream_sweeps::OpenSweeps(*line.input);
    ::close(ends[0]);  // the input holds its own descriptor of the pipe
    if (!opened.source)
        return opened.error;
    CountedSweeps counted(*opened.source);
    TBitmap bitmap;
    const TRowTable rows = PreparePicture(pal, bitmap);
    std::ostringstream quiet;
    {
        // The reporter gets its own scope, so it is gone before the PNG is encoded.
        RenderProgress progress(quiet, false);
        if (auto problem = DrawInputSweeps(rows, counted, line.input->range, line.sweeps,
                                           FadeRuleOf(line.persistence), &progress))
            return problem;
    }
    run.png = EncodePng(bitmap);
    run.cpu = ThreadCpuSeconds() - cpuStart;
    run.wall = std::chrono::duration<double>(Clock::now() - wallStart).count();
    run.sweeps = counted.Sweeps();
    if (run.png.empty())
        return std::string("the PNG encoder failed");
    return std::nullopt;
}

// A file that cannot be opened gives an empty vector, which RenderWithProgram tells apart from a
// picture.
std::vector<std::uint8_t> FileBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace

std::string SideOptions(bool triggered)
{
    // The triggered side extends the records' options, so format, length and range cannot drift
    // apart between the sides.
    const std::string records = "--format f32 --samples 600 --range -1.5:1.5";
    return triggered ? records + " --trigger rising:0 --pretrigger 0 --holdoff 600" : records;
}

StreamRenderPair RenderInProcess(const PeriodStream& stream, int runs)
{
    StreamRenderPair pair;
    std::vector<std::uint8_t> pictures[2];
    // With three runs the order is records, triggered, records, triggered and so on, so a slow
    // spell of the machine tends to fall on both sides.
    for (int n = 0; n < runs; ++n)
        for (const bool triggered : {false, true}) {
            Run run;
            if (auto problem = RenderOnce(stream, triggered, run)) {
                pair.problem = std::string(triggered ? "triggered: " : "records: ") + *problem;
                return pair;
            }
            Keep(triggered ? pair.triggered : pair.records, run.cpu, run.wall, run.sweeps);
            // Each run replaces its side's picture, so the comparison below is between the last
            // runs.
            pictures[triggered ? 1 : 0] = std::move(run.png);
        }
    pair.samePicture = pictures[0] == pictures[1];
    return pair;
}

StreamRenderPair RenderWithProgram(const std::string& program, const PeriodStream& stream)
{
    StreamRenderPair pair;
    // mkdtemp writes the unique name over the six X's in place, so the string must be writable and
    // is the folder's path afterwards.
    std::string folder = (std::filesystem::temp_directory_path() / "varnello-bench.XXXXXX").string();
    if (!::mkdtemp(folder.data())) {
        pair.problem = "cannot make a temporary folder";
        return pair;
    }
    std::vector<std::uint8_t> pictures[2];
    for (const bool triggered : {false, true}) {
        const std::string out = folder + (triggered ? "/triggered.png" : "/records.png");
        int ends[2];
        // From here on failures break instead of returning, so that the folder is still removed
        // below.
        if (::pipe2(ends, O_CLOEXEC) != 0) {
            pair.problem = "cannot make a pipe";
            break;
        }
        process::Options options;
        options.arguments = {program, "--render", out, "--input", "-"};
        for (std::string& word : Words(SideOptions(triggered)))
            options.arguments.push_back(std::move(word));
        options.standardInput = ends[0];
        const Clock::time_point wallStart = Clock::now();
        const double cpuStart = ChildrenCpuSeconds();
        process::Result result;
        {
            // The feeder must be running before the program is waited for, since a pipe holds far
            // less than the stream. The read end is closed while the feeder still exists: if the
            // program ended early, a blocked write then fails rather than waiting for ever.
            const PipeFeeder feeder(ends[1], triggered ? stream.Triggered() : stream.Records());
            result = process::Run(options, std::chrono::minutes(5));
            ::close(ends[0]);
        }
        const double cpu = ChildrenCpuSeconds() - cpuStart;
        const double wall = std::chrono::duration<double>(Clock::now() - wallStart).count();
        if (!result.finished || result.exitStatus != 0) {
            pair.problem = "varnello --render failed: " + result.err;
            break;
        }
        // The child's own count of sweeps is not seen here, so the periods of the stream stand for
        // it.
        Keep(triggered ? pair.triggered : pair.records, cpu, wall, stream.Periods());
        pictures[triggered ? 1 : 0] = FileBytes(out);
    }
    // Two unreadable files would compare equal as empty vectors, hence the first test. After a
    // break at least one picture is empty and the result is false.
    pair.samePicture = !pictures[0].empty() && pictures[0] == pictures[1];
    // With an error code remove_all reports instead of throwing, so a failed clean-up does not
    // lose the figures.
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
    return pair;
}

}  // namespace stream_bench
