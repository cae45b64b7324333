#pragma once
// A reference model of the sweep, written the straightforward way: one
// polar-method deviate per call straight from the generator, a byte-by-byte
// fade and a pixel-by-pixel grid. The tests' model of what a sweep must draw,
// and the sweep benchmark's baseline (built there without auto-vectorisation,
// so that its loops stay scalar).

#include <cmath>
#include <cstdint>

#include "app/sweep/natural_log.h"
#include "app/sweep/pcg32.h"

namespace reference_sweep {

// G(mean, sd) by the polar method, drawing from the generator on every call.
class PerCallGaussian {
public:
    explicit PerCallGaussian(sweep::Pcg32 generator) : generator_(generator) {}

    double Next(double mean, double sd)
    {
        for (;;) {
            const double r1 = generator_.Next() / 4294967296.0;
            const double r2 = generator_.Next() / 4294967296.0;
            const double u1 = 2.0 * r1 - 1.0;
            const double u2 = 2.0 * r2 - 1.0;
            const double s = u1 * u1 + u2 * u2;
            if (s >= 1.0 || s == 0.0)
                continue;
            return mean + sd * u1 * std::sqrt(-2.0 * sweep::NaturalLog(s) / s);
        }
    }

private:
    sweep::Pcg32 generator_;
};

// Pictures are 600 x 400, rows[0] the bottom row, rows evenly spaced by 600 bytes.
inline void AddSaturating(std::uint8_t& p, int v)
{
    p = static_cast<std::uint8_t>(p + v > 255 ? 255 : p + v);
}

inline void Fade(std::uint8_t* const* rows, int amount)
{
    for (int y = 0; y < 400; ++y) {
        std::uint8_t* row = rows[y];
        for (int x = 0; x < 600; ++x)
            row[x] = static_cast<std::uint8_t>(row[x] >= amount ? row[x] - amount : 0);
    }
}

inline void Grid(std::uint8_t* const* rows)
{
    const float hstep = static_cast<float>(399.0 / 8.0);
    for (float a = 0.0f; 400.0f > a; a = a + hstep) {
        std::uint8_t* row = rows[static_cast<int>(static_cast<double>(a) + 0.5)];
        for (int x = 0; x < 600; ++x)
            row[x] = 1;
    }
    const float vstep = static_cast<float>(599.0 / 14.0);
    for (float a = 0.0f; 600.0f > a; a = a + vstep) {
        const int c = static_cast<int>(static_cast<double>(a) + 0.5);
        for (int y = 0; y < 400; ++y)
            rows[y][c] = 1;
    }
}

inline void Sweep(std::uint8_t* const* rows, const float* signal, PerCallGaussian& deviates, int& sweepCount)
{
    const int offset = static_cast<int>(deviates.Next(0.0, 7.0) + 100.0);
    for (int j = 1; j <= 599; ++j) {
        const float v = signal[offset + j];
        const double sd = 8.0 / ((v - 0.5) * 20.0 * (v - 0.5) + 1.0);
        const int n = static_cast<int>(deviates.Next(0.0, sd));
        const int y = static_cast<int>((n + 100.5) + 200.0 * v);
        AddSaturating(rows[y][j], 8);
        AddSaturating(rows[y + 1][j], 8);
        if (j < 599) {
            AddSaturating(rows[y][j + 1], 8);
            AddSaturating(rows[y + 1][j + 1], 8);
        }
    }
    ++sweepCount;
    if (sweepCount % 32 == 0)
        Fade(rows, 2);
    Grid(rows);
}

}  // namespace reference_sweep
