// Sweeps per second: the sweep through the raster kit with batched deviates (a)
// against the straightforward scalar sweep (s), measured side by side, with the
// ratio printed at the end. The parts (deviates, fade, grid) are measured on
// their own as well.
//
// Run: build/bench/sweep/sweep_bench

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "app/step_signal.h"
#include "app/sweep/gaussian.h"
#include "app/sweep/sweep.h"
#include "bench/sweep/scalar_sweep.h"
#include "raster/raster.h"

namespace {

// A 600 x 400 picture in one block, bottom row first, with its row table.
class BenchPicture {
public:
    BenchPicture() : pixels_(600 * 400, 0), rows_(400)
    {
        for (std::size_t y = 0; y < rows_.size(); ++y)
            rows_[y] = pixels_.data() + y * 600;
    }
    std::uint8_t* const* rows() const { return rows_.data(); }

private:
    std::vector<std::uint8_t> pixels_;
    std::vector<std::uint8_t*> rows_;
};

void BM_SweepKit(benchmark::State& state)
{
    BuildStepSignal();
    BenchPicture pic;
    const sweep::SweepPlotter plotter{sweep::Signal(StepSignal)};
    sweep::GaussianSource deviates;
    std::int32_t count = 0;
    for (auto _ : state) {
        plotter.DrawSweep(pic.rows(), deviates, count);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_SweepKit)->MinTime(1.0)->Repetitions(3);

void BM_SweepScalar(benchmark::State& state)
{
    BuildStepSignal();
    BenchPicture pic;
    scalarsweep::PerCallGaussian deviates(sweep::GaussianSource::StartGenerator());
    int count = 0;
    for (auto _ : state) {
        scalarsweep::Sweep(pic.rows(), StepSignal.data(), deviates, count);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_SweepScalar)->MinTime(1.0)->Repetitions(3);

// The parts, per sweep's worth of work.
void BM_Deviates600Batched(benchmark::State& state)
{
    sweep::GaussianSource deviates;
    for (auto _ : state)
        for (int i = 0; i < 600; ++i)
            benchmark::DoNotOptimize(deviates.Next(0.0, 1.5));
}
BENCHMARK(BM_Deviates600Batched);

void BM_Deviates600PerCall(benchmark::State& state)
{
    scalarsweep::PerCallGaussian deviates(sweep::GaussianSource::StartGenerator());
    for (auto _ : state)
        for (int i = 0; i < 600; ++i)
            benchmark::DoNotOptimize(deviates.Next(0.0, 1.5));
}
BENCHMARK(BM_Deviates600PerCall);

// For comparison: the per-call method with the C library's log (other bits).
void BM_Deviates600PerCallLibm(benchmark::State& state)
{
    sweep::Pcg32 generator = sweep::GaussianSource::StartGenerator();
    const auto next = [&generator](double mean, double sd) {
        for (;;) {
            const double u1 = 2.0 * (generator.Next() / 4294967296.0) - 1.0;
            const double u2 = 2.0 * (generator.Next() / 4294967296.0) - 1.0;
            const double s = u1 * u1 + u2 * u2;
            if (s < 1.0 && s != 0.0)
                return mean + sd * u1 * std::sqrt(-2.0 * std::log(s) / s);
        }
    };
    for (auto _ : state)
        for (int i = 0; i < 600; ++i)
            benchmark::DoNotOptimize(next(0.0, 1.5));
}
BENCHMARK(BM_Deviates600PerCallLibm);

void BM_FadeKit(benchmark::State& state)
{
    BenchPicture pic;
    for (auto _ : state) {
        raster::Fade(pic.rows(), 400, 600, 2);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_FadeKit);

void BM_FadeScalar(benchmark::State& state)
{
    BenchPicture pic;
    for (auto _ : state) {
        scalarsweep::Fade(pic.rows(), 2);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_FadeScalar);

void BM_GridKit(benchmark::State& state)
{
    BenchPicture pic;
    for (auto _ : state) {
        sweep::DrawSweepGrid(pic.rows());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_GridKit);

void BM_GridScalar(benchmark::State& state)
{
    BenchPicture pic;
    for (auto _ : state) {
        scalarsweep::Grid(pic.rows());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_GridScalar);

// Prints the usual table and keeps, per benchmark, the smallest CPU time per
// iteration over its repetitions: on a shared machine the least disturbed one.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            if (run.run_type != Run::RT_Iteration || run.error_occurred || run.iterations <= 0)
                continue;
            const double s = run.cpu_accumulated_time / static_cast<double>(run.iterations);
            const auto [it, fresh] = seconds_.emplace(run.run_name.function_name, s);
            if (!fresh)
                it->second = std::min(it->second, s);
        }
    }

    // Seconds of CPU per iteration of the named benchmark; 0 if it did not run.
    double Seconds(const std::string& name) const
    {
        const auto it = seconds_.find(name);
        return it == seconds_.end() ? 0.0 : it->second;
    }

private:
    std::map<std::string, double> seconds_;
};

}  // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);

    const double kit = reporter.Seconds("BM_SweepKit");
    const double scalar = reporter.Seconds("BM_SweepScalar");
    if (kit > 0.0 && scalar > 0.0) {
        std::printf("\nCPU time per sweep, best of the repetitions:\n");
        std::printf("(a) sweep through the kit:   %10.0f sweeps/s  (%.2f us/sweep)\n", 1.0 / kit, kit * 1e6);
        std::printf("(s) straightforward sweep:   %10.0f sweeps/s  (%.2f us/sweep)\n", 1.0 / scalar,
                    scalar * 1e6);
        std::printf("(a)/(s) = %.2f   (goal >= 2)\n", scalar / kit);
    }
    benchmark::Shutdown();
    return 0;
}
