// Sweeps per second: the sweep through the raster kit with batched deviates (a)
// against the straightforward scalar sweep (s), measured side by side, (r) the
// picture made without a window as --render makes it, and (b) the program's own
// window sweeping on a display, with the frames it paints (and (b') with the
// pointer over the picture, its readout renewed), and (p) paced at 100 sweeps
// per second (the least disturbed of three runs), with the CPU time that costs;
// the ratios are printed at the end. (a) is also measured on every deviate path
// the processor runs (the scalar one included, the figure for a processor
// without AVX2), and broken down by part, timed inside the sweeps. The parts
// (deviates, fade, grid) are measured on their own as well.
//
// Run: xvfb-run -a -s -noreset build/bench/sweep/sweep_bench   ((b), the program's window, needs the
// display; without one only (a) and (s) are measured. The window is opened several
// times: a virtual display that resets when its last client goes may refuse the next.)

#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "app/sweep/step_signal.h"
#include "app/sweep/deviate_paths.h"
#include "app/sweep/gaussian.h"
#include "app/sweep/sweep.h"
#include "support/reference_sweep.h"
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
    sweep::GridKeeper grid;
    for (auto _ : state) {
        plotter.DrawSweep(pic.rows(), deviates, count, sweep::kRunFade, grid);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_SweepKit)->MinTime(0.5)->Repetitions(6);

// (a) with its deviates made on one path: the argument indexes kAllDeviatePaths.
void BM_SweepKitPath(benchmark::State& state)
{
    const sweep::DeviatePath path = sweep::kAllDeviatePaths.at(static_cast<std::size_t>(state.range(0)));
    if (!sweep::DeviatePathRunsHere(path)) {
        state.SkipWithError("this processor does not run the path");
        return;
    }
    BuildStepSignal();
    BenchPicture pic;
    const sweep::SweepPlotter plotter{sweep::Signal(StepSignal)};
    sweep::GaussianSource deviates(sweep::GaussianSource::StartGenerator(), path);
    std::int32_t count = 0;
    sweep::GridKeeper grid;
    for (auto _ : state) {
        plotter.DrawSweep(pic.rows(), deviates, count, sweep::kRunFade, grid);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_SweepKitPath)->DenseRange(0, 2)->MinTime(0.5)->Repetitions(3);

// (a) step by step, as DrawSweep does it, each part timed inside the sweep so that
// it meets the caches as the sweep leaves them. The sweeps run in blocks of 64 (two
// fades each); the figures, per sweep in microseconds, are those of the block with
// the smallest total, the one least disturbed by the rest of a shared machine.
void BM_SweepKitParts(benchmark::State& state)
{
    using Clock = std::chrono::steady_clock;
    constexpr int kBlock = 64;
    BuildStepSignal();
    BenchPicture pic;
    const sweep::SweepPlotter plotter{sweep::Signal(StepSignal)};
    sweep::GaussianSource deviates;
    std::array<std::int32_t, sweep::SweepPlotter::kSamples> noise{};
    std::array<std::int32_t, sweep::SweepPlotter::kSamples> sampleRows{};
    std::int32_t count = 0;
    sweep::GridKeeper grid;

    struct Parts {
        Clock::duration deviates{}, rows{}, deposits{}, fade{}, grid{}, total{};
    };
    Parts block;
    Parts best;
    best.total = Clock::duration::max();
    int inBlock = 0;
    Clock::time_point blockStart = Clock::now();
    for (auto _ : state) {
        const Clock::time_point t0 = Clock::now();
        const std::int32_t offset = sweep::SweepOffsetFromDeviate(deviates.Next(0.0, 7.0));
        plotter.SampleNoise(offset, deviates, noise);
        const Clock::time_point t1 = Clock::now();
        plotter.RowsFromNoise(offset, noise, sampleRows);
        const Clock::time_point t2 = Clock::now();
        sweep::DepositSamples(pic.rows(), sampleRows);
        const Clock::time_point t3 = Clock::now();
        count = sweep::NextSweepCount(count);
        const bool faded = sweep::FadesAfter(sweep::kRunFade, count);
        if (faded)
            raster::Fade(pic.rows(), sweep::kPictureHeight, sweep::kPictureWidth, sweep::kSweepFade);
        const Clock::time_point t4 = Clock::now();
        grid.Restore(pic.rows(), sweep::SweepBlocks{1, sampleRows}, faded);
        const Clock::time_point t5 = Clock::now();
        benchmark::ClobberMemory();
        block.deviates += t1 - t0;
        block.rows += t2 - t1;
        block.deposits += t3 - t2;
        block.fade += t4 - t3;
        block.grid += t5 - t4;
        if (++inBlock == kBlock) {
            const Clock::time_point end = Clock::now();
            block.total = end - blockStart;
            if (block.total < best.total)
                best = block;
            block = Parts{};
            inBlock = 0;
            blockStart = end;
        }
    }
    int sweepsInBest = kBlock;
    if (best.total == Clock::duration::max()) {  // a short trial run: its one partial block
        block.total = Clock::now() - blockStart;
        best = block;
        sweepsInBest = std::max(inBlock, 1);
    }
    const auto perSweepUs = [sweepsInBest](Clock::duration d) {
        return benchmark::Counter(std::chrono::duration<double, std::micro>(d).count() / sweepsInBest);
    };
    state.counters["deviates"] = perSweepUs(best.deviates);
    state.counters["deposits"] = perSweepUs(best.deposits);
    state.counters["grid"] = perSweepUs(best.grid);
    state.counters["fade"] = perSweepUs(best.fade);
    // The rows pass, the count, the loop and the timer reads.
    state.counters["rest"] = perSweepUs(best.total - best.deviates - best.deposits - best.grid - best.fade);
    state.counters["rows"] = perSweepUs(best.rows);
    state.counters["total"] = perSweepUs(best.total);
}
BENCHMARK(BM_SweepKitParts)->MinTime(1.0)->Repetitions(3);

void BM_SweepScalar(benchmark::State& state)
{
    BuildStepSignal();
    BenchPicture pic;
    reference_sweep::PerCallGaussian deviates(sweep::GaussianSource::StartGenerator());
    int count = 0;
    for (auto _ : state) {
        reference_sweep::Sweep(pic.rows(), StepSignal.data(), deviates, count);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_SweepScalar)->MinTime(0.5)->Repetitions(6);

// The parts, per sweep's worth of work.
void BM_Deviates600Batched(benchmark::State& state)
{
    sweep::GaussianSource deviates;
    for (auto _ : state)
        for (int i = 0; i < 600; ++i)
            benchmark::DoNotOptimize(deviates.Next(0.0, 1.5));
}
BENCHMARK(BM_Deviates600Batched);

// 600 deviates as a sweep takes them: one, then 599 in one batch; per path.
void BM_Deviates600InOneBatch(benchmark::State& state)
{
    const sweep::DeviatePath path = sweep::kAllDeviatePaths.at(static_cast<std::size_t>(state.range(0)));
    if (!sweep::DeviatePathRunsHere(path)) {
        state.SkipWithError("this processor does not run the path");
        return;
    }
    sweep::GaussianSource deviates(sweep::GaussianSource::StartGenerator(), path);
    std::vector<double> sd(599, 1.5);
    std::vector<double> out(599);
    for (auto _ : state) {
        benchmark::DoNotOptimize(deviates.Next(0.0, 7.0));
        deviates.Next(0.0, sd, out);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_Deviates600InOneBatch)->DenseRange(0, 2);

void BM_Deviates600PerCall(benchmark::State& state)
{
    reference_sweep::PerCallGaussian deviates(sweep::GaussianSource::StartGenerator());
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
        reference_sweep::Fade(pic.rows(), 2);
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
        reference_sweep::Grid(pic.rows());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_GridScalar);

#ifdef VARNELLO_FORM_BENCH
// The whole program's runs, as benchmarks of one iteration each: their
// repetitions take turns with those of the sweeps above, so that a disturbance
// of a shared machine lasting some seconds, or a slower spell of it, falls on
// runs of every figure rather than on all the runs of one. Each run's own
// figures are kept for the summary; the table shows their wall times.
struct WholeProgramRuns {
    RenderFigures render;               // the fastest of the renders, by CPU and by wall time
    std::vector<FormRunFigures> paced;  // at 100 sweeps/s, in the order run
    std::vector<FormRunFigures> form;
    std::vector<FormRunFigures> readout;  // with the pointer over the picture
};

WholeProgramRuns& Runs()
{
    static WholeProgramRuns runs;
    return runs;
}

void BM_Render(benchmark::State& state)
{
    WholeProgramRuns& runs = Runs();
    for (auto _ : state) {
        const RenderFigures next = TimeRender(100'000, 1);
        if (next.runs == 0) {
            state.SkipWithError("the render failed");
            break;
        }
        RenderFigures& best = runs.render;
        best.cpuSeconds = best.runs > 0 ? std::min(best.cpuSeconds, next.cpuSeconds) : next.cpuSeconds;
        best.wallSeconds = best.runs > 0 ? std::min(best.wallSeconds, next.wallSeconds) : next.wallSeconds;
        best.sweeps = next.sweeps;
        ++best.runs;
        state.SetIterationTime(next.wallSeconds);
    }
}
// Renders are short, and one disturbed run weighs much in their figure: five.
BENCHMARK(BM_Render)->Iterations(1)->Repetitions(5)->UseManualTime();

// Arg: 0 the live window, pointer off it (b); 1 with the pointer over the
// picture (b'); 2 paced at 100 sweeps/s (p).
void BM_Window(benchmark::State& state)
{
    WholeProgramRuns& runs = Runs();
    for (auto _ : state) {
        const bool paced = state.range(0) == 2;
        const FormRunFigures next =
            RunFormForSeconds(paced ? 5.0 : 3.0, paced ? 100 : 0,
                              state.range(0) == 1 ? Pointer::OverPicture : Pointer::OffWindow);
        if (!next.ran) {
            state.SkipWithError("no display (run under xvfb-run)");
            break;
        }
        (paced ? runs.paced : state.range(0) == 1 ? runs.readout : runs.form).push_back(next);
        state.SetIterationTime(next.wallSeconds);
    }
}
// The live window as often as (a) is repeated: one disturbed spell should not
// decide (b)/(a). The paced window's runs are longer: three.
BENCHMARK(BM_Window)->Arg(0)->Arg(1)->Iterations(1)->Repetitions(6)->UseManualTime();
BENCHMARK(BM_Window)->Arg(2)->Iterations(1)->Repetitions(3)->UseManualTime();
#endif

// Prints the usual table and keeps, per benchmark, the smallest CPU time and the
// smallest wall time per iteration over its repetitions: on a shared machine the
// least disturbed ones.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    struct Best {
        double cpu = 0.0;  // seconds per iteration; 0 if the benchmark did not run
        double wall = 0.0;
    };
    using Counters = std::map<std::string, double>;

    void ReportRuns(const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            if (run.run_type != Run::RT_Iteration || run.error_occurred || run.iterations <= 0)
                continue;
            const auto n = static_cast<double>(run.iterations);
            const Best now{run.cpu_accumulated_time / n, run.real_accumulated_time / n};
            std::string name = run.run_name.function_name;
            if (!run.run_name.args.empty())
                name += "/" + run.run_name.args;
            const auto [it, fresh] = best_.emplace(name, now);
            if (!fresh)
                it->second = {std::min(it->second.cpu, now.cpu), std::min(it->second.wall, now.wall)};
            // Counters: those of the repetition with the smallest "total".
            if (const auto total = run.counters.find("total"); total != run.counters.end()) {
                const auto kept = counters_.find(name);
                if (kept == counters_.end() || total->second.value < kept->second.at("total")) {
                    Counters values;
                    for (const auto& [key, counter] : run.counters)
                        values[key] = counter.value;
                    counters_[name] = values;
                }
            }
        }
    }

    // The kept counters of a benchmark; empty if it did not run.
    Counters CountersOf(const std::string& name) const
    {
        const auto it = counters_.find(name);
        return it == counters_.end() ? Counters{} : it->second;
    }

    Best Of(const std::string& name) const
    {
        const auto it = best_.find(name);
        return it == best_.end() ? Best{} : it->second;
    }

private:
    std::map<std::string, Best> best_;
    std::map<std::string, Counters> counters_;
};

}  // namespace

int main(int argc, char** argv)
{
    // The repetitions of all the benchmarks run interleaved in a random order, so
    // that a disturbance of a shared machine lasting a few seconds does not fall on
    // every repetition of one figure and none of the other. (A flag given on the
    // command line comes later and wins.)
    std::string interleave = "--benchmark_enable_random_interleaving=true";
    std::vector<char*> args(argv, argv + argc);
    args.insert(args.begin() + 1, interleave.data());
    int argCount = static_cast<int>(args.size());
    benchmark::Initialize(&argCount, args.data());
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);

    const RatioReporter::Best kit = reporter.Of("BM_SweepKit");
    const RatioReporter::Best scalar = reporter.Of("BM_SweepScalar");
    if (kit.cpu > 0.0 && scalar.cpu > 0.0) {
        std::printf("\n(a) with its deviates made on each path this processor runs (chosen here: %s),\n"
                    "best of the repetitions (CPU time; wall time):\n",
                    sweep::DeviatePathName(sweep::FastestDeviatePath()));
        for (std::size_t i = 0; i < sweep::kAllDeviatePaths.size(); ++i) {
            const sweep::DeviatePath path = sweep::kAllDeviatePaths[i];
            const RatioReporter::Best onPath = reporter.Of("BM_SweepKitPath/" + std::to_string(i));
            if (onPath.cpu <= 0.0) {
                std::printf("    %-8s does not run here\n", sweep::DeviatePathName(path));
                continue;
            }
            std::printf("    %-8s %8.0f sweeps/s  %6.2f us; %8.0f sweeps/s   (a)/(s) = %.2f by CPU time\n",
                        sweep::DeviatePathName(path), 1.0 / onPath.cpu, onPath.cpu * 1e6, 1.0 / onPath.wall,
                        scalar.cpu / onPath.cpu);
        }
        const RatioReporter::Counters parts = reporter.CountersOf("BM_SweepKitParts");
        if (!parts.empty()) {
            std::printf(
                "(a) by part, timed inside the sweeps (us per sweep, wall time, least disturbed 64 sweeps):\n"
                "    deviates %.2f, deposits %.2f, grid %.2f, fade %.2f (one in 32 sweeps), the rest %.2f\n"
                "    (the rest: rows %.2f, counting, loop, timer reads); sum %.2f\n",
                parts.at("deviates"), parts.at("deposits"), parts.at("grid"), parts.at("fade"),
                parts.at("rest"), parts.at("rows"), parts.at("total"));
        }
        std::printf("\nPer sweep, best of the repetitions (CPU time; wall time):\n");
        std::printf("(a) sweep through the kit:   %8.0f sweeps/s  %6.2f us; %8.0f sweeps/s\n", 1.0 / kit.cpu,
                    kit.cpu * 1e6, 1.0 / kit.wall);
        std::printf("(s) straightforward sweep:   %8.0f sweeps/s  %6.2f us; %8.0f sweeps/s\n",
                    1.0 / scalar.cpu, scalar.cpu * 1e6, 1.0 / scalar.wall);
        std::printf("(a)/(s) = %.2f by CPU time, %.2f by wall time   (goal >= 4)\n", scalar.cpu / kit.cpu,
                    scalar.wall / kit.wall);
    }
#ifdef VARNELLO_FORM_BENCH
    const WholeProgramRuns& runs = Runs();
    if (kit.cpu > 0.0 && runs.render.runs > 0) {
        const RenderFigures& render = runs.render;
        std::printf("\n(r) --render, %ld sweeps, best of %d: %.2f s CPU, %.2f s wall\n", render.sweeps,
                    render.runs, render.cpuSeconds, render.wallSeconds);
        std::printf("    %8.0f sweeps/s of CPU time; %8.0f sweeps/s of wall time\n",
                    static_cast<double>(render.sweeps) / render.cpuSeconds,
                    static_cast<double>(render.sweeps) / render.wallSeconds);
        std::printf("(r)/(a) = %.2f by CPU time, %.2f by wall time   (goal >= 0.9)\n",
                    static_cast<double>(render.sweeps) / render.cpuSeconds * kit.cpu,
                    static_cast<double>(render.sweeps) / render.wallSeconds * kit.wall);
    }
    if (kit.cpu > 0.0 && !runs.paced.empty()) {
        // The least of the runs by the whole program's CPU share, as (a), (r) and
        // (b) are bests: on a shared machine the least disturbed one. All shown.
        const auto share = [](const FormRunFigures& run) { return run.processCpuSeconds / run.wallSeconds; };
        const FormRunFigures& paced = *std::min_element(
            runs.paced.begin(), runs.paced.end(),
            [&](const FormRunFigures& x, const FormRunFigures& y) { return share(x) < share(y); });
        std::printf("\n(p) the program's window at 100 sweeps/s: %ld sweeps in %.2f s (%.1f sweeps/s)\n",
                    paced.sweeps, paced.wallSeconds, static_cast<double>(paced.sweeps) / paced.wallSeconds);
        std::printf("    CPU: %.1f %% of one core for the whole program, %.1f %% for its main thread"
                    "   (goal: a few %%)\n",
                    100.0 * paced.processCpuSeconds / paced.wallSeconds,
                    100.0 * paced.cpuSeconds / paced.wallSeconds);
        std::printf("    %8.1f frames painted/s\n", static_cast<double>(paced.frames) / paced.wallSeconds);
        std::printf("    the least of %zu runs; whole program in each:", runs.paced.size());
        for (const FormRunFigures& each : runs.paced)
            std::printf(" %.1f %%", 100.0 * share(each));
        std::printf("\n");
    }
    if (kit.cpu > 0.0) {
        // The best of the runs by CPU time, as (a) and (r) are bests of their
        // repetitions: on a shared machine the least disturbed one.
        const auto best = [](const std::vector<FormRunFigures>& all) {
            FormRunFigures kept;
            for (const FormRunFigures& next : all)
                if (!kept.ran || static_cast<double>(next.sweeps) / next.cpuSeconds >
                                     static_cast<double>(kept.sweeps) / kept.cpuSeconds)
                    kept = next;
            return kept;
        };
        const FormRunFigures form = best(runs.form);
        const FormRunFigures readout = best(runs.readout);
        if (!form.ran) {
            std::printf("\n(b) skipped: no display (run under xvfb-run)\n");
        } else {
            const double cpuRate = static_cast<double>(form.sweeps) / form.cpuSeconds;
            const double wallRate = static_cast<double>(form.sweeps) / form.wallSeconds;
            std::printf("\n(b) the program's window, best of %zu runs: %ld sweeps in %.2f s\n",
                        runs.form.size(), form.sweeps, form.wallSeconds);
            std::printf("    %8.0f sweeps/s of its thread's CPU time; %8.0f sweeps/s of wall time\n", cpuRate,
                        wallRate);
            std::printf("    %8.1f frames painted/s   (goal >= 50)\n",
                        static_cast<double>(form.frames) / form.wallSeconds);
            std::printf("(b)/(a) = %.2f by CPU time, %.2f by wall time   (goal >= 0.8)\n", cpuRate * kit.cpu,
                        wallRate * kit.wall);
            if (readout.ran) {
                const double readoutCpuRate = static_cast<double>(readout.sweeps) / readout.cpuSeconds;
                const double readoutWallRate = static_cast<double>(readout.sweeps) / readout.wallSeconds;
                std::printf("\n(b') the same with the pointer over the picture, its readout renewed at every "
                            "paint, best of %zu runs:\n    %8.0f sweeps/s of its thread's CPU time; %8.0f "
                            "sweeps/s of wall time; %.1f frames painted/s\n",
                            runs.readout.size(), readoutCpuRate, readoutWallRate,
                            static_cast<double>(readout.frames) / readout.wallSeconds);
                std::printf(
                    "(b')/(a) = %.2f by CPU time, %.2f by wall time; (b')/(b) = %.2f by CPU time, %.2f "
                    "by wall time   (goal: 1 within noise)\n",
                    readoutCpuRate * kit.cpu, readoutWallRate * kit.wall, readoutCpuRate / cpuRate,
                    readoutWallRate / wallRate);
            }
        }
    }
#endif
    benchmark::Shutdown();
    return 0;
}
