// Reading sweeps from text and from f32 records: bytes read per second of CPU
// time, the input fed in 64 KiB pieces as a pipe delivers it. The csv texts are
// lines of 600 values, as a user's step responses come: "%.6g" numbers
// (0.987654, -0.0123457) and the same in exponent notation (9.876540e-01).
// After the run, a closing line gives the slower csv figure in MB (10^6 bytes)
// per second of one core.
//
//   input_bench [Google Benchmark flags, e.g. --benchmark_repetitions=5]

#include <benchmark/benchmark.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <map>
#include <random>
#include <span>
#include <string>
#include <vector>

#include "app/input/sweep_reader.h"

namespace {

using input::SweepReader;

constexpr std::size_t kPiece = 64 * 1024;
constexpr int kSamples = 600;
constexpr int kSweeps = 3000;

// A noisy step response: the sample at `j` of a sweep.
double Sample(int j, std::mt19937& rng)
{
    std::normal_distribution<double> noise(0.0, 0.05);
    const double t = j / 60.0;
    return 1.0 - std::exp(-t) * std::cos(2.0 * t) + noise(rng);
}

std::string CsvText(const char* format)
{
    std::mt19937 rng(17);
    std::string text;
    char number[32];
    for (int s = 0; s < kSweeps; ++s)
        for (int j = 0; j < kSamples; ++j) {
            std::snprintf(number, sizeof number, format, Sample(j, rng));
            text += number;
            text += j + 1 < kSamples ? ',' : '\n';
        }
    return text;
}

std::string F32Bytes()
{
    std::mt19937 rng(17);
    std::string bytes;
    for (int s = 0; s < kSweeps; ++s)
        for (int j = 0; j < kSamples; ++j) {
            const auto bits = std::bit_cast<std::uint32_t>(static_cast<float>(Sample(j, rng)));
            for (int shift = 0; shift < 32; shift += 8)
                bytes += static_cast<char>(bits >> shift & 0xFF);
        }
    return bytes;
}

// Reads all of `input` in pieces; fails the run unless every record is a sweep.
void ReadAll(benchmark::State& state, input::Format format, const std::string& input)
{
    SweepReader reader(format, kSamples);
    for (auto _ : state) {
        reader.Reset();
        std::size_t values = 0;
        std::size_t sweeps = 0;
        for (std::size_t at = 0;; at += kPiece) {
            if (at < input.size())
                reader.Feed(std::span<const char>(input).subspan(at, std::min(kPiece, input.size() - at)));
            else
                reader.Finish();
            SweepReader::Event e;
            while ((e = reader.Next()) == SweepReader::Event::Sweep) {
                ++sweeps;
                values += reader.Values().size();
            }
            if (e == SweepReader::Event::Malformed) {
                state.SkipWithError("a malformed line");
                return;
            }
            if (e == SweepReader::Event::End)
                break;
        }
        benchmark::DoNotOptimize(values);
        if (sweeps != kSweeps || values != std::size_t{kSweeps} * kSamples) {
            state.SkipWithError("sweeps lost");
            return;
        }
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                            static_cast<std::int64_t>(input.size()));
}

void BM_CsvDecimal(benchmark::State& state)
{
    static const std::string text = CsvText("%.6g");
    ReadAll(state, input::Format::Csv, text);
}

void BM_CsvExponent(benchmark::State& state)
{
    static const std::string text = CsvText("%.6e");
    ReadAll(state, input::Format::Csv, text);
}

void BM_F32(benchmark::State& state)
{
    static const std::string bytes = F32Bytes();
    ReadAll(state, input::Format::F32, bytes);
}

BENCHMARK(BM_CsvDecimal)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CsvExponent)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_F32)->Unit(benchmark::kMillisecond);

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
        std::printf("\nMB (10^6 bytes) read per second of CPU time:\n");
        for (const auto& [name, rate] : megabytesPerSecond)
            std::printf("  %-16s %8.0f\n", name.c_str(), rate);
        const auto decimal = megabytesPerSecond.find("BM_CsvDecimal");
        const auto exponent = megabytesPerSecond.find("BM_CsvExponent");
        if (decimal != megabytesPerSecond.end() && exponent != megabytesPerSecond.end())
            std::printf("csv parsing: %.0f MB/s of text per second of one core (goal >= 200)\n",
                        std::min(decimal->second, exponent->second));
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
