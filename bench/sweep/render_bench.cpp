/*
 * Times the windowless picture from an empty bitmap to the encoded PNG, keeping the least CPU time
 * and the least wall time separately.
 */
#include "bench/sweep/render_bench.h"

#include <algorithm>
#include <chrono>
#include <ctime>

#include "app/render/render.h"
#include "platform/png_encoder.h"

namespace {
double ThreadCpuSeconds()
{
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}
}  // namespace

RenderFigures TimeRender(long sweeps, int runs)
{
    // The huge start values lose to any real time, so the first run always replaces them.
    RenderFigures figures{sweeps, runs, 1e300, 1e300};
    const PaletteSource pal{};
    for (int run = 0; run < runs; ++run) {
        const auto wallStart = std::chrono::steady_clock::now();
        const double cpuStart = ThreadCpuSeconds();
        // A new bitmap each run, so its set-up is timed too.
        TBitmap bitmap;
        RenderPicture(pal, static_cast<std::int32_t>(sweeps), bitmap);
        const std::vector<std::uint8_t> png = EncodePng(bitmap);
        const double cpu = ThreadCpuSeconds() - cpuStart;
        const double wall =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
        // A failed encoding discards earlier runs as well; the caller recognises it by runs being
        // 0.
        if (png.empty())
            return {};
        figures.cpuSeconds = std::min(figures.cpuSeconds, cpu);
        figures.wallSeconds = std::min(figures.wallSeconds, wall);
    }
    return figures;
}
