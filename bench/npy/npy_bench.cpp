// --render's drawing of a .npy array against the same values as f32 records,
// side by side in one run: 10^5 sweeps of 600 float32 values, read from a file
// in the page cache and drawn through DrawInputSweeps as --render draws them
// (PNG encoding left out: it is the same on both sides). Both orders of the
// array are timed; the figure is sweeps per second of this thread's CPU time,
// the fastest of five alternating runs, and the ratio npy / f32 (goal >= 0.9).

#include <algorithm>
#include <ctime>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "app/input/input_file.h"
#include "app/input/sweep_stream.h"
#include "app/npy/npy_file.h"
#include "app/npy/npy_sources.h"
#include "app/render/render.h"
#include "app/render/render_input.h"
#include "app/sweep/sweep.h"
#include "tests/npy/npy_bytes.h"

namespace {

constexpr std::uint64_t kSweeps = 100'000;
constexpr std::uint64_t kSamples = 600;
constexpr int kRuns = 5;

double ThreadCpuSeconds()
{
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

// A value of sweep k at sample i: a noisy step, the same bits in every file.
float Value(std::uint64_t k, std::uint64_t i)
{
    const std::uint64_t h = (k * 2654435761u + i * 40503u) % 1000;
    return static_cast<float>(1.0 - 1.0 / (1.0 + static_cast<double>(i) / 30.0) +
                              (static_cast<double>(h) - 500) * 4e-4);
}

void WriteFloats(std::ofstream& out, bool fortran)
{
    std::vector<float> block;
    if (fortran) {
        for (std::uint64_t i = 0; i < kSamples; ++i) {
            block.clear();
            for (std::uint64_t k = 0; k < kSweeps; ++k)
                block.push_back(Value(k, i));
            out.write(reinterpret_cast<const char*>(block.data()),
                      static_cast<std::streamsize>(block.size() * 4));
        }
        return;
    }
    for (std::uint64_t k = 0; k < kSweeps; ++k) {
        block.clear();
        for (std::uint64_t i = 0; i < kSamples; ++i)
            block.push_back(Value(k, i));
        out.write(reinterpret_cast<const char*>(block.data()),
                  static_cast<std::streamsize>(block.size() * 4));
    }
}

// Draws every sweep of `source`; its CPU seconds, or a negative number on failure.
double Draw(input::SweepSource& source)
{
    PaletteSource pal{};
    TBitmap bitmap;
    const TRowTable rows = PreparePicture(pal, bitmap);
    const double start = ThreadCpuSeconds();
    if (const auto problem =
            DrawInputSweeps(rows, source, input::kDefaultRange, 0, sweep::kRunFade, nullptr)) {
        std::fprintf(stderr, "%s\n", problem->c_str());
        return -1;
    }
    return ThreadCpuSeconds() - start;
}

double DrawF32(const std::string& path)
{
    input::InputFile file(path);
    input::SweepStream stream(file, input::Format::F32, kSamples);
    return Draw(stream);
}

double DrawNpy(const std::string& path)
{
    npy::NpyRowSource rows = npy::OpenRows(npy::OpenNpy(path), path);
    if (!rows.source) {
        std::fprintf(stderr, "%s\n", rows.error.c_str());
        return -1;
    }
    return Draw(*rows.source);
}

}  // namespace

int main()
{
    const std::filesystem::path folder = std::filesystem::temp_directory_path() / "varnello-npy-bench";
    std::filesystem::create_directories(folder);
    const std::string f32 = (folder / "sweeps.f32").string();
    const std::string c = (folder / "c.npy").string();
    const std::string fortran = (folder / "fortran.npy").string();
    {
        std::ofstream out(f32, std::ios::binary);
        WriteFloats(out, false);
    }
    for (const bool order : {false, true}) {
        std::ofstream out(order ? fortran : c, std::ios::binary);
        out << npy_test::Header(npy_test::Dict("<f4", order, {kSweeps, kSamples}));
        WriteFloats(out, order);
    }
    struct Side {
        const char* name;
        double (*draw)(const std::string&);
        std::string path;
        double best = 1e300;
    };
    Side sides[] = {{"f32 records", DrawF32, f32},
                    {"npy, C order", DrawNpy, c},
                    {"npy, Fortran order", DrawNpy, fortran}};
    for (Side& side : sides)
        side.draw(side.path);  // untimed: the file in the page cache, the code warm
    bool failed = false;
    for (int run = 0; run < kRuns; ++run)
        for (Side& side : sides) {
            const double seconds = side.draw(side.path);
            failed = failed || seconds < 0;
            side.best = std::min(side.best, seconds);
        }
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
    if (failed)
        return 1;
    std::printf("--render's drawing of 100000 sweeps of 600 float32 values, fastest of %d runs (CPU)\n",
                kRuns);
    for (const Side& side : sides)
        std::printf("  %-20s %10.0f sweeps/s\n", side.name, static_cast<double>(kSweeps) / side.best);
    for (const Side& side : {sides[1], sides[2]})
        std::printf("ratio %s / f32: %.3f (goal >= 0.9)\n", side.name, sides[0].best / side.best);
    return 0;
}
