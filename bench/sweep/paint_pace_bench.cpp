// Paints per second of the picture while it is drawn over and over with the
// message pump between, as the sweep loop draws it, but with nothing else to
// do: the pacing of the image control's repaints on its own. Repaints asked for
// by drawing are paced at about one per screen frame (16 ms), so the figure to
// compare with is 62.5 paints/s.
//
// Run: xvfb-run -a build/bench/sweep/paint_pace_bench [SECONDS]   (default 3)

#include <cstdio>
#include <cstdlib>

#include "bench/sweep/form_bench.h"

int main(int argc, char** argv)
{
    const double seconds = argc > 1 ? std::strtod(argv[1], nullptr) : 3.0;
    const DrawPaceFigures figures = DrawPictureForSeconds(seconds);
    if (!figures.ran) {
        std::printf("skipped: no display (run under xvfb-run)\n");
        return 0;
    }
    std::printf("%ld draws in %.3f s (%.0f draws/s), %ld paints\n", figures.draws, figures.wallSeconds,
                static_cast<double>(figures.draws) / figures.wallSeconds, figures.paints);
    std::printf("%.1f paints/s   (paced at one per 16 ms frame: at most about 62.5)\n",
                static_cast<double>(figures.paints) / figures.wallSeconds);
    std::printf("%.0f draws per paint\n",
                figures.paints > 0 ? static_cast<double>(figures.draws) / static_cast<double>(figures.paints)
                                   : 0.0);
    return 0;
}
