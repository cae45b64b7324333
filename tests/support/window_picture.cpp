// Tells what the picture in the program's main window shows on the screen, for
// test scripts that drive the real program from outside.
//   window_picture WINDOW_ID
// Reads the 600 x 400 picture at (60, 40) of the window and prints one line:
//   blank RRGGBB                one colour throughout: nothing drawn yet
//   grid RRGGBB on RRGGBB       the grid in dark green (palette entry 1),
//                               everything else in one other colour: after Stop
//   traces RRGGBB, N colours    the grid in dark green, the rest in N > 1
//                               colours: sweeps drawn
//   other ...                   anything else (the grid broken)
// Exit status 0 when the picture could be read, 1 when not (no display, no such
// window, not on the screen), 2 on a usage error.

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <set>
#include <string>
#include <vector>

#include "support/grid.h"
#include "support/x11_client.h"

namespace {

using test_support::kPictureHeight;
using test_support::kPictureWidth;

constexpr std::uint32_t kDarkGreen = 0x008000;  // what start-up makes palette entry 1

std::string Hex(std::uint32_t colour)
{
    char text[8];
    std::snprintf(text, sizeof text, "%06X", static_cast<unsigned>(colour & 0xFFFFFFu));
    return text;
}

std::string Classify(const std::vector<std::uint32_t>& pixels)
{
    std::set<std::uint32_t> grid;
    std::set<std::uint32_t> rest;
    for (int y = 0; y < kPictureHeight; ++y)
        for (int x = 0; x < kPictureWidth; ++x) {
            const std::uint32_t p = pixels[static_cast<std::size_t>(y) * kPictureWidth + x];
            (test_support::OnGrid(x, test_support::RowOfScreenRow(y)) ? grid : rest).insert(p);
        }
    if (grid.size() == 1 && rest.size() == 1 && *grid.begin() == *rest.begin())
        return "blank " + Hex(*grid.begin());
    if (grid.size() != 1 || *grid.begin() != kDarkGreen)
        return "other: " + std::to_string(grid.size()) + " colours on the grid, first " + Hex(*grid.begin());
    if (rest.size() == 1)
        return rest.count(kDarkGreen) != 0 ? "other: all dark green"
                                           : "grid " + Hex(kDarkGreen) + " on " + Hex(*rest.begin());
    return "traces " + Hex(kDarkGreen) + ", " + std::to_string(rest.size()) + " colours";
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: window_picture WINDOW_ID\n");
        return 2;
    }
    const auto window = static_cast<std::uint32_t>(std::strtoul(argv[1], nullptr, 0));
    X11Client display;
    if (!display.Connected()) {
        std::fprintf(stderr, "window_picture: no display\n");
        return 1;
    }
    const std::vector<std::uint32_t> pixels = display.Pixels(
        window, test_support::kPictureLeft, test_support::kPictureTop, kPictureWidth, kPictureHeight);
    if (pixels.empty()) {
        std::fprintf(stderr, "window_picture: could not read the picture of window %s\n", argv[1]);
        return 1;
    }
    std::printf("%s\n", Classify(pixels).c_str());
    return 0;
}
