#pragma once
// Seeded random streams for the trigger's tests: runs of values around a level
// (plateaus exactly at it, ramps, noise, steps far off), NaNs, infinities and
// values near the largest double; and random cuts with every option.

#include <cstdint>
#include <limits>
#include <random>
#include <vector>

#include "app/trigger/trigger_settings.h"

namespace trigger_test {

// A watched channel of `n` instants about `level`.
inline std::vector<double> RandomWatched(std::mt19937_64& rng, std::size_t n, double level)
{
    std::vector<double> x;
    x.reserve(n);
    std::uniform_int_distribution<int> kind(0, 9);
    std::uniform_int_distribution<std::size_t> length(1, 40);
    std::normal_distribution<double> noise(0.0, 1.0);
    while (x.size() < n) {
        const std::size_t run = std::min(length(rng), n - x.size());
        const int k = kind(rng);
        const double scale = std::uniform_real_distribution<double>(0.01, 3.0)(rng);
        const double start = level + scale * noise(rng);
        for (std::size_t i = 0; i < run; ++i) {
            switch (k) {
            case 0:
                x.push_back(level);  // a plateau exactly at the level
                break;
            case 1:
                x.push_back(start);  // a plateau elsewhere
                break;
            case 2:
                x.push_back(start + scale * static_cast<double>(i) / static_cast<double>(run));
                break;
            case 3:
                x.push_back(start - scale * static_cast<double>(i) / static_cast<double>(run));
                break;
            case 4:
                x.push_back(i % 7 == 0 ? std::numeric_limits<double>::quiet_NaN()
                                       : level + scale * noise(rng));
                break;
            case 5:
                x.push_back(i % 5 == 0
                                ? (noise(rng) < 0 ? -1.0 : 1.0) * std::numeric_limits<double>::infinity()
                                : level + scale * noise(rng));
                break;
            case 6:
                x.push_back((i % 2 == 0 ? -1.0 : 1.0) * (i % 3 == 0 ? 1.7e308 : scale));
                break;
            default:
                x.push_back(level + scale * noise(rng));
                break;
            }
        }
    }
    return x;
}

// A drawn channel: noise with a few NaNs and infinities.
inline std::vector<double> RandomDrawn(std::mt19937_64& rng, std::size_t n)
{
    std::vector<double> y(n);
    std::normal_distribution<double> noise(0.0, 1.0);
    std::uniform_int_distribution<int> odd(0, 199);
    for (double& v : y) {
        const int o = odd(rng);
        v = o == 0   ? std::numeric_limits<double>::quiet_NaN()
            : o == 1 ? std::numeric_limits<double>::infinity()
                     : noise(rng);
    }
    return y;
}

inline trigger::Edge RandomEdge(std::mt19937_64& rng, std::int64_t samples, double level)
{
    std::uniform_int_distribution<int> pick(0, 2);
    trigger::Edge edge;
    edge.slope = static_cast<trigger::Slope>(pick(rng));
    edge.mode = static_cast<trigger::Mode>(pick(rng));
    edge.level = level;
    const double hysteresis[] = {0.0, 0.05, 0.5, 2.0};
    edge.hysteresis = hysteresis[std::uniform_int_distribution<int>(0, 3)(rng)];
    edge.holdoff = std::uniform_int_distribution<int>(0, 1)(rng) == 0
                       ? 1
                       : std::uniform_int_distribution<std::int64_t>(1, 3 * samples)(rng);
    edge.pretrigger = std::uniform_int_distribution<std::int64_t>(0, samples - 1)(rng);
    return edge;
}

// A cut of every kind: edge (most often), period (T from below one sample up
// to several sweeps) or free running.
inline trigger::Cut RandomCut(std::mt19937_64& rng, double level)
{
    const std::int64_t samples = std::uniform_int_distribution<std::int64_t>(2, 50)(rng);
    const int kind = std::uniform_int_distribution<int>(0, 5)(rng);
    if (kind == 0) {
        const double period = std::uniform_int_distribution<int>(0, 1)(rng) == 0
                                  ? std::uniform_real_distribution<double>(0.05, 1.0)(rng)
                                  : std::uniform_real_distribution<double>(1.0, 120.0)(rng);
        return trigger::Cut{samples,
                            trigger::Period{period, std::uniform_real_distribution<double>(0.0, 30.0)(rng)}};
    }
    if (kind == 1)
        return trigger::Cut{std::uniform_int_distribution<std::int64_t>(1, 50)(rng), trigger::Free{}};
    return trigger::Cut{samples, RandomEdge(rng, samples, level)};
}

}  // namespace trigger_test
