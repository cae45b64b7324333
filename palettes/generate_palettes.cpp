// Writes the palette files that ship with the program into the directory given
// as the only argument. Each file is 256 entries of red, green, blue and one
// unused byte (0): 1024 bytes, no header.
//
//   vpdp.pal    persistence ramp: 0 black, then rising through green to white,
//               with a steep start so that a few passes already show.
//   color1.pal  heat ramp: black, blue, red, yellow, white.

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <iostream>
#include <string>

namespace {

struct Rgb {
    double r, g, b;  // 0 .. 1
};

using Ramp = std::array<Rgb, 256>;

std::uint8_t Byte(double v)
{
    return static_cast<std::uint8_t>(std::clamp(v, 0.0, 1.0) * 255.0 + 0.5);
}

Ramp Persistence()
{
    Ramp ramp{};
    for (int i = 0; i < 256; ++i) {
        if (i < 128) {
            ramp[i] = {0.0, std::pow(i / 128.0, 0.6), 0.0};
        } else {
            const double t = (i - 128) / 127.0;
            ramp[i] = {t, 1.0, t};
        }
    }
    return ramp;
}

// Piecewise linear through evenly spaced stops.
Ramp Heat()
{
    constexpr std::array<Rgb, 5> stops{{
        {0.0, 0.0, 0.0},
        {0.0, 0.0, 1.0},
        {1.0, 0.0, 0.0},
        {1.0, 1.0, 0.0},
        {1.0, 1.0, 1.0},
    }};
    Ramp ramp{};
    for (int i = 0; i < 256; ++i) {
        const double pos = i / 255.0 * (stops.size() - 1);
        const auto k = std::min<std::size_t>(static_cast<std::size_t>(pos), stops.size() - 2);
        const double t = pos - static_cast<double>(k);
        const Rgb& a = stops[k];
        const Rgb& b = stops[k + 1];
        ramp[i] = {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
    }
    return ramp;
}

bool Write(const std::string& path, const Ramp& ramp)
{
    std::array<char, 1024> bytes{};
    for (std::size_t n = 0; n < ramp.size(); ++n) {
        bytes[4 * n] = static_cast<char>(Byte(ramp[n].r));
        bytes[4 * n + 1] = static_cast<char>(Byte(ramp[n].g));
        bytes[4 * n + 2] = static_cast<char>(Byte(ramp[n].b));
        bytes[4 * n + 3] = 0;
    }
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(out);
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::cerr << "usage: generate_palettes OUTPUT_DIRECTORY\n";
        return 2;
    }
    const std::string dir = argv[1];
    if (!Write(dir + "/vpdp.pal", Persistence()) || !Write(dir + "/color1.pal", Heat())) {
        std::cerr << "generate_palettes: cannot write into " << dir << '\n';
        return 1;
    }
    return 0;
}
