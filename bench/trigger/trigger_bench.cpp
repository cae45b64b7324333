// The edge trigger's scan over a stretch where nothing fires, against memcpy of
// the same stream as f32, in one run: 16 Mi samples, 64 MB of f32 (the watched
// channel as the doubles converted from them). Each figure is in bytes of f32
// per second of CPU time; the scan on each path (scalar and lanes), and the
// whole cutter (Offer of both channels in 64 Ki-instant blocks, nothing firing).
// A closing line gives each scan's rate over memcpy's (goal >= 0.5).
//
//   trigger_bench [Google Benchmark flags, e.g. --benchmark_repetitions=5]

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <map>
#include <span>
#include <string>
#include <vector>

#include "app/trigger/quiet_scan.h"
#include "app/trigger/sweep_cutter.h"

namespace {

constexpr std::size_t kSamples = std::size_t{16} << 20;
constexpr std::int64_t kF32Bytes = static_cast<std::int64_t>(kSamples * sizeof(float));
constexpr std::size_t kBlock = std::size_t{64} << 10;

// Level 10, hysteresis 1: the stream stays within 0.5 of zero, so a rising
// slope once armed never fires and nothing arms again.
constexpr double kLevel = 10.0;
constexpr double kHysteresis = 1.0;

const std::vector<float>& F32()
{
    static const std::vector<float> samples = [] {
        std::vector<float> s(kSamples);
        for (std::size_t i = 0; i < kSamples; ++i)
            s[i] = static_cast<float>(0.5 * std::sin(static_cast<double>(i) * 0.001));
        return s;
    }();
    return samples;
}

const std::vector<double>& Doubles()
{
    static const std::vector<double> values(F32().begin(), F32().end());
    return values;
}

void BM_Memcpy(benchmark::State& state)
{
    const std::vector<float>& source = F32();
    std::vector<float> target(kSamples, 1.0f);
    for (auto _ : state) {
        std::memcpy(target.data(), source.data(), kSamples * sizeof(float));
        benchmark::ClobberMemory();
    }
    benchmark::DoNotOptimize(target.data());
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * kF32Bytes);
}

void Scan(benchmark::State& state, trigger::ScanPath path)
{
    if (!trigger::ScanPathRunsHere(path)) {
        state.SkipWithError("the path does not run here");
        return;
    }
    const std::vector<double>& x = Doubles();
    // Rising armed: fires at x >= L; falling unused.
    const trigger::ScanThresholds armed{kLevel, -INFINITY, -INFINITY, INFINITY};
    for (auto _ : state) {
        const std::size_t first = trigger::FirstOfInterest(x, armed, path);
        if (first != kSamples) {
            state.SkipWithError("something fired");
            return;
        }
        benchmark::DoNotOptimize(first);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * kF32Bytes);
}

void BM_ScanScalar(benchmark::State& state)
{
    Scan(state, trigger::ScanPath::kScalar);
}

void BM_ScanLanes(benchmark::State& state)
{
    Scan(state, trigger::ScanPath::kAvx2);
}

// The whole cutter: a rising edge (hysteresis 1) armed at the first instant,
// N = 1000, then nothing fires.
void BM_CutterQuiet(benchmark::State& state)
{
    const std::vector<double>& x = Doubles();
    std::vector<double> watched(x);
    watched[0] = kLevel - 2.0 * kHysteresis;
    const trigger::Cut cut{
        1000, trigger::Edge{trigger::Slope::Rising, kLevel, kHysteresis, 1, 100, trigger::Mode::Normal}};
    trigger::SweepCutter cutter(cut);
    for (auto _ : state) {
        cutter.Restart();
        for (std::size_t at = 0; at < kSamples; at += kBlock) {
            const std::span<const double> w = std::span<const double>(watched).subspan(at, kBlock);
            const std::span<const double> y = std::span<const double>(x).subspan(at, kBlock);
            if (cutter.Offer(w, y) != kBlock) {
                state.SkipWithError("something fired");
                return;
            }
        }
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * kF32Bytes);
}

BENCHMARK(BM_Memcpy)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ScanScalar)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ScanLanes)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CutterQuiet)->Unit(benchmark::kMillisecond);

// Console output as usual; also keeps each run's bytes per CPU second (the last
// run of a name wins, or its median when repetitions are asked for).
class RateReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            if (run.error_occurred)
                continue;
            std::string name = run.benchmark_name();
            if (run.run_type == Run::RT_Aggregate) {
                if (run.aggregate_name != "median")
                    continue;
                name = name.substr(0, name.rfind('_'));
            }
            const auto rate = run.counters.find("bytes_per_second");
            if (rate != run.counters.end())
                megabytesPerSecond[name] = rate->second.value / 1e6;
        }
    }

    void PrintSummary() const
    {
        std::printf("\nMB (10^6 bytes) of f32 per second of CPU time (lanes: %s):\n",
                    trigger::ScanPathName(trigger::FastestScanPath()));
        for (const auto& [name, rate] : megabytesPerSecond)
            std::printf("  %-16s %8.0f\n", name.c_str(), rate);
        const auto memcpyRate = megabytesPerSecond.find("BM_Memcpy");
        if (memcpyRate == megabytesPerSecond.end())
            return;
        for (const char* name : {"BM_ScanScalar", "BM_ScanLanes", "BM_CutterQuiet"}) {
            const auto rate = megabytesPerSecond.find(name);
            if (rate != megabytesPerSecond.end())
                std::printf("%s / memcpy: %.2f%s\n", name, rate->second / memcpyRate->second,
                            std::string(name) == "BM_ScanLanes" ? " (goal >= 0.5)" : "");
        }
    }

private:
    std::map<std::string, double> megabytesPerSecond;
};

}  // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    RateReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.PrintSummary();
    benchmark::Shutdown();
    return 0;
}
