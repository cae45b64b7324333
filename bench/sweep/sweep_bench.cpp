// Sweeps per second: the sweep through the raster kit with batched deviates (a)
// against the straightforward scalar sweep (s), measured side by side, (r) the
// picture made without a window as --render makes it, and (b) the program's own
// window sweeping on a display, with the frames it paints, and (p) paced at 100
// sweeps per second, with the CPU time that costs; the ratios are printed at the end. The parts (deviates,
// fade, grid) are measured on their own as well.
//
// Run: xvfb-run -a build/bench/sweep/sweep_bench   ((b), the program's window, needs the
// display; without one only (a) and (s) are measured)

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

#ifdef VARNELLO_FORM_BENCH
#include "bench/sweep/form_bench.h"
#include "bench/sweep/render_bench.h"
#endif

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

// Prints the usual table and keeps, per benchmark, the smallest CPU time and the
// smallest wall time per iteration over its repetitions: on a shared machine the
// least disturbed ones.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    struct Best {
        double cpu = 0.0;  // seconds per iteration; 0 if the benchmark did not run
        double wall = 0.0;
    };

    void ReportRuns(const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            if (run.run_type != Run::RT_Iteration || run.error_occurred || run.iterations <= 0)
                continue;
            const auto n = static_cast<double>(run.iterations);
            const Best now{run.cpu_accumulated_time / n, run.real_accumulated_time / n};
            const auto [it, fresh] = best_.emplace(run.run_name.function_name, now);
            if (!fresh)
                it->second = {std::min(it->second.cpu, now.cpu), std::min(it->second.wall, now.wall)};
        }
    }

    Best Of(const std::string& name) const
    {
        const auto it = best_.find(name);
        return it == best_.end() ? Best{} : it->second;
    }

private:
    std::map<std::string, Best> best_;
};

}  // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);

    const RatioReporter::Best kit = reporter.Of("BM_SweepKit");
    const RatioReporter::Best scalar = reporter.Of("BM_SweepScalar");
    if (kit.cpu > 0.0 && scalar.cpu > 0.0) {
        std::printf("\nPer sweep, best of the repetitions (CPU time; wall time):\n");
        std::printf("(a) sweep through the kit:   %8.0f sweeps/s  %6.2f us; %8.0f sweeps/s\n", 1.0 / kit.cpu,
                    kit.cpu * 1e6, 1.0 / kit.wall);
        std::printf("(s) straightforward sweep:   %8.0f sweeps/s  %6.2f us; %8.0f sweeps/s\n",
                    1.0 / scalar.cpu, scalar.cpu * 1e6, 1.0 / scalar.wall);
        std::printf("(a)/(s) = %.2f by CPU time, %.2f by wall time   (goal >= 2)\n", scalar.cpu / kit.cpu,
                    scalar.wall / kit.wall);
    }
#ifdef VARNELLO_FORM_BENCH
    if (kit.cpu > 0.0) {
        const RenderFigures render = TimeRender(100'000, 3);
        std::printf("\n(r) --render, %ld sweeps, best of %d: %.2f s CPU, %.2f s wall\n", render.sweeps,
                    render.runs, render.cpuSeconds, render.wallSeconds);
        std::printf("    %8.0f sweeps/s of CPU time; %8.0f sweeps/s of wall time\n",
                    static_cast<double>(render.sweeps) / render.cpuSeconds,
                    static_cast<double>(render.sweeps) / render.wallSeconds);
        std::printf("(r)/(a) = %.2f by CPU time, %.2f by wall time   (goal >= 0.9)\n",
                    static_cast<double>(render.sweeps) / render.cpuSeconds * kit.cpu,
                    static_cast<double>(render.sweeps) / render.wallSeconds * kit.wall);
    }
    if (kit.cpu > 0.0) {
        const FormRunFigures paced = RunFormForSeconds(5.0, 100);
        if (paced.ran) {
            std::printf("\n(p) the program's window at 100 sweeps/s: %ld sweeps in %.2f s (%.1f sweeps/s)\n",
                        paced.sweeps, paced.wallSeconds,
                        static_cast<double>(paced.sweeps) / paced.wallSeconds);
            std::printf("    CPU: %.1f %% of one core for the whole program, %.1f %% for its main thread"
                        "   (goal: a few %%)\n",
                        100.0 * paced.processCpuSeconds / paced.wallSeconds,
                        100.0 * paced.cpuSeconds / paced.wallSeconds);
            std::printf("    %8.1f frames painted/s\n",
                        static_cast<double>(paced.frames) / paced.wallSeconds);
        }
    }
    if (kit.cpu > 0.0) {
        const FormRunFigures form = RunFormForSeconds(5.0);
        if (!form.ran) {
            std::printf("\n(b) skipped: no display (run under xvfb-run)\n");
        } else {
            const double cpuRate = static_cast<double>(form.sweeps) / form.cpuSeconds;
            const double wallRate = static_cast<double>(form.sweeps) / form.wallSeconds;
            std::printf("\n(b) the program's window: %ld sweeps in %.2f s\n", form.sweeps, form.wallSeconds);
            std::printf("    %8.0f sweeps/s of its thread's CPU time; %8.0f sweeps/s of wall time\n", cpuRate,
                        wallRate);
            std::printf("    %8.1f frames painted/s   (goal >= 50)\n",
                        static_cast<double>(form.frames) / form.wallSeconds);
            std::printf("(b)/(a) = %.2f by CPU time, %.2f by wall time   (goal >= 0.8)\n", cpuRate * kit.cpu,
                        wallRate * kit.wall);
        }
    }
#endif
    benchmark::Shutdown();
    return 0;
}
