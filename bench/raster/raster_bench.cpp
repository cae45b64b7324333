// The raster kit's hot routines on the application's 600 x 400 picture, measured
// side by side with memset over the same 240,000 bytes. After the run a summary
// prints each routine's time as a multiple of memset's, in wall-clock time and in
// CPU time (on a busy shared machine the CPU-time ratio is the steadier one).
//
//   raster_bench [Google Benchmark flags, e.g. --benchmark_repetitions=5]

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "raster/byte_runs.h"
#include "raster/raster.h"

namespace {

// Each benchmark function makes its own picture before the timed loop and runs one routine over it
// per iteration. The BENCHMARK lines register the functions under their own names, and main runs
// them through SummaryReporter. Its ReportRuns stores times by name during the run; PrintSummary
// afterwards looks up the same names and divides by the times of BM_Memset, so the function names
// and the strings in its list must agree.
constexpr int kWidth = 600;
constexpr int kHeight = 400;
constexpr std::size_t kBytes = std::size_t{kWidth} * kHeight;

// The bitmap's layout: one block, row 0 first, stride = width.
class Bitmap {
public:
    // The row pointers stay valid because pixels_ is never resized after this. A copied Bitmap
    // would carry row pointers into the source's pixels, so pass it by reference.
    Bitmap() : pixels_(kBytes), rows_(kHeight)
    {
        for (int y = 0; y < kHeight; ++y)
            rows_[static_cast<std::size_t>(y)] = pixels_.data() + static_cast<std::size_t>(y) * kWidth;
        // 131 is odd, so 256 bytes in a row take each value once: 7, 138, 13 (269 - 256) and so
        // on.
        for (std::size_t i = 0; i < kBytes; ++i)
            pixels_[i] = static_cast<std::uint8_t>(i * 131 + 7);
    }
    raster::RowTable rows() const { return rows_.data(); }
    std::uint8_t* data() { return pixels_.data(); }

private:
    std::vector<std::uint8_t> pixels_;
    std::vector<std::uint8_t*> rows_;
};

void SetPictureBytes(benchmark::State& state)
{
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                            static_cast<std::int64_t>(kBytes));
}

void BM_Memset(benchmark::State& state)
{
    Bitmap bmp;
    int v = 0;
    for (auto _ : state) {
        std::memset(bmp.data(), v++ & 0xFF, kBytes);
        // A compiler barrier without an instruction of its own: reachable memory counts as read
        // here, which keeps a pass's stores from being dropped because the next pass overwrites
        // them.
        benchmark::ClobberMemory();
    }
    SetPictureBytes(state);
}

void BM_Fade(benchmark::State& state)
{
    Bitmap bmp;
    for (auto _ : state) {
        raster::Fade(bmp.rows(), kHeight, kWidth, 2);
        benchmark::ClobberMemory();
    }
    SetPictureBytes(state);
}

void BM_DecayMask31(benchmark::State& state)
{
    Bitmap bmp;
    for (auto _ : state) {
        raster::DecayMask31(bmp.rows(), kHeight, kWidth);
        benchmark::ClobberMemory();
    }
    SetPictureBytes(state);
}

void BM_DecayMask63(benchmark::State& state)
{
    Bitmap bmp;
    for (auto _ : state) {
        raster::DecayMask63(bmp.rows(), kHeight, kWidth);
        benchmark::ClobberMemory();
    }
    SetPictureBytes(state);
}

// For comparison: the same fade one byte at a time, and at each vector width the
// kit can choose (16 bytes is the path every x86-64 can take).
void BM_FadeScalarTwin(benchmark::State& state)
{
    Bitmap bmp;
    for (auto _ : state) {
        // Takes the picture as one run of 240,000 bytes instead of a row table, which works
        // because the rows lie end to end without padding.
        raster::detail::TransformRunScalar(bmp.data(), kBytes, raster::detail::FadeBytes{2});
        benchmark::ClobberMemory();
    }
    SetPictureBytes(state);
}

void FadeWith16(std::uint8_t* run)
{
    raster::detail::TransformRunWith<16>(run, kBytes, raster::detail::FadeBytes{2});
}

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
// The attribute permits AVX2 instructions in this function, whatever the build's baseline. On a
// processor without them the call would end in an illegal instruction, so test for support first.
__attribute__((target("avx2"))) void FadeWith32(std::uint8_t* run)
{
    raster::detail::TransformRunWith<32>(run, kBytes, raster::detail::FadeBytes{2});
}

__attribute__((target("avx512bw"))) void FadeWith64(std::uint8_t* run)
{
    raster::detail::TransformRunWith<64>(run, kBytes, raster::detail::FadeBytes{2});
}
#define VARNELLO_BENCH_WIDE_VECTORS 1
#endif

template <void (*FadeRun)(std::uint8_t*)>
void FadeVectorWidth(benchmark::State& state, bool supported)
{
    if (!supported) {
        // Marks the run as failed and leaves before FadeRun is called; ReportRuns then stores no
        // time for it.
        state.SkipWithError("processor lacks the instructions");
        return;
    }
    Bitmap bmp;
    for (auto _ : state) {
        FadeRun(bmp.data());
        benchmark::ClobberMemory();
    }
    SetPictureBytes(state);
}

void BM_Fade16ByteVectors(benchmark::State& state)
{
    FadeVectorWidth<FadeWith16>(state, true);
}
#ifdef VARNELLO_BENCH_WIDE_VECTORS
void BM_Fade32ByteVectors(benchmark::State& state)
{
    FadeVectorWidth<FadeWith32>(state, __builtin_cpu_supports("avx2"));
}
void BM_Fade64ByteVectors(benchmark::State& state)
{
    FadeVectorWidth<FadeWith64>(state, __builtin_cpu_supports("avx512bw"));
}
BENCHMARK(BM_Fade32ByteVectors);
BENCHMARK(BM_Fade64ByteVectors);
#endif

// One sweep's deposits: 599 dots along a step-like trace.
void BM_AddDot2x2Sweep(benchmark::State& state)
{
    Bitmap bmp;
    std::vector<int> trace(599);
    // The quotient stays between 0 and 200, so the remainder by 297 leaves it unchanged: j = 0
    // gives 100, j = 300 gives 200 and j = 598 gives 299.
    for (int j = 0; j < 599; ++j)
        trace[static_cast<std::size_t>(j)] =
            100 + static_cast<int>(200.0 / (1.0 + std::exp(-(j - 300) / 20.0))) % 297;
    for (auto _ : state) {
        for (int j = 0; j < 599; ++j)
            raster::AddDot2x2(bmp.rows(), j, trace[static_cast<std::size_t>(j)], 8);
        benchmark::ClobberMemory();
    }
    // Counts dots, so the rate is dots per second. The summary's ratio still sets a whole sweep of
    // 599 calls against one memset of the picture.
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) * 599);
}

void BM_DrawGrid(benchmark::State& state)
{
    Bitmap bmp;
    for (auto _ : state) {
        raster::DrawGrid(bmp.rows(), kHeight, kWidth, 15, 9, 1);
        benchmark::ClobberMemory();
    }
}

BENCHMARK(BM_Memset);
BENCHMARK(BM_Fade);
BENCHMARK(BM_DecayMask31);
BENCHMARK(BM_DecayMask63);
BENCHMARK(BM_FadeScalarTwin);
BENCHMARK(BM_Fade16ByteVectors);
BENCHMARK(BM_AddDot2x2Sweep);
BENCHMARK(BM_DrawGrid);

// Console output as usual; also keeps each run's time per iteration (the last
// run of a name wins, or its mean/median aggregate when repetitions are asked for).
class SummaryReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            if (run.error_occurred)
                continue;
            std::string name = run.benchmark_name();
            if (run.run_type == Run::RT_Aggregate) {
                // Of the aggregates the median alone is kept; it replaces the times stored from
                // the single repetitions.
                if (run.aggregate_name != "median")
                    continue;
                // Cuts the suffix at the last underscore: BM_Fade_median becomes BM_Fade, the name
                // PrintSummary asks for.
                name = name.substr(0, name.rfind('_'));
            }
            // Both in the run's time unit.
            times[name] = {run.GetAdjustedRealTime(), run.GetAdjustedCPUTime(), run.time_unit};
        }
    }

    void PrintSummary() const
    {
        const auto memset = Find("BM_Memset");
        // Without the baseline, for example when a filter left it out, there is nothing to divide
        // by and no summary.
        if (!memset)
            return;
        std::printf("\nRelative to memset over the same %zu bytes (%.2f us wall, %.2f us CPU):\n", kBytes,
                    memset->wall / 1e3, memset->cpu / 1e3);
        std::printf("  %-22s %10s %10s %8s %8s\n", "", "wall us", "CPU us", "wall x", "CPU x");
        // Names without a stored time are passed over. With memset at 4 us and a routine at 10 us
        // the ratio prints as 2.50.
        for (const char* name :
             {"BM_Fade", "BM_DecayMask31", "BM_DecayMask63", "BM_FadeScalarTwin", "BM_Fade16ByteVectors",
              "BM_Fade32ByteVectors", "BM_Fade64ByteVectors", "BM_AddDot2x2Sweep", "BM_DrawGrid"})
            if (const auto t = Find(name))
                std::printf("  %-22s %10.2f %10.2f %8.2f %8.2f\n", name, t->wall / 1e3, t->cpu / 1e3,
                            t->wall / memset->wall, t->cpu / memset->cpu);
    }

private:
    struct Times {
        double real, cpu;
        benchmark::TimeUnit unit;
    };
    struct Nanoseconds {
        double wall, cpu;
    };

    std::optional<Nanoseconds> Find(const std::string& name) const
    {
        const auto it = times.find(name);
        if (it == times.end())
            return std::nullopt;
        // The multiplier is units per second: 1e9 for nanoseconds gives a factor of 1, 1e6 for
        // microseconds gives 1000.
        const double toNs = 1e9 / benchmark::GetTimeUnitMultiplier(it->second.unit);
        return Nanoseconds{it->second.real * toNs, it->second.cpu * toNs};
    }

    std::map<std::string, Times> times;
};

}  // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    SummaryReporter reporter;
    // Passing a reporter replaces the default one; the usual table still appears because
    // ReportRuns calls its base class.
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.PrintSummary();
    benchmark::Shutdown();
    return 0;
}
