#pragma once
// The time that the picture's columns stand for, and the texts of the time
// axis under the picture and of the readout's time. No toolkit dependency.
//
// With a sample rate R (samples per second), a sweep of N samples and a
// pretrigger of P samples (an edge trigger's; 0 otherwise), column j stands for
//   t_j = (j (N - 1) / 599 - P) / R   seconds,
// evaluated left to right in double precision: relative to the trigger's
// crossing, or to the sweep's first sample without a trigger.
//
// Labels stand under every second vertical grid line, the first and the last
// included (kTimeLabelColumns). They share one unit, the largest of s, ms, µs
// and ns in which the largest |t| among them (that of column 0 or 599) is at
// least 1, ns when none is: label k reads t · 10^(3u) for unit u (0 for s ..
// 3 for ns). Every label has the fewest decimals d (0 <= d <= 3) with which no
// two neighbouring labels read the same (3 when none does), written as C's
// printf "%.*f" writes the double value, a '-' before a negative value and no
// sign otherwise, nor for one that rounds to zero. N = 601 at 1 MHz reads
// "0 86 171 257 343 429 514 600", unit "µs".
//
// Beyond a million seconds (about 12 days) the labels would outgrow their
// cells: there they read t / 10^p, p the largest multiple of 3 with 10^p at
// most the largest |t|, and the unit word is "×1e" p " s" ("×1e6 s"). Those
// times are worked out in long double, so that a rate near the least double
// still gives finite labels.
//
// The readout's time of column j is written in the axis's unit with the
// fewest decimals (at most 3) whose last place is no larger than the step
// between neighbouring columns: "-1.250" (ms).

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

namespace time_axis {

// The time base of the picture's columns. Preconditions: rate finite and > 0;
// samples >= 1; 0 <= pretrigger <= samples - 1.
struct TimeBase {
    double rate = 1.0;            // R, samples per second
    std::size_t samples = 1;      // N
    std::int64_t pretrigger = 0;  // P, in samples

    bool operator==(const TimeBase&) const = default;
};

inline constexpr int kTimeLabels = 8;
// The picture's columns under which the labels stand: every second vertical
// grid line (app/sweep/sweep_grid.h), from the first to the last.
inline constexpr std::array<std::int32_t, kTimeLabels> kTimeLabelColumns = {0,   86,  171, 257,
                                                                            342, 428, 513, 599};

// t_j in seconds, j = 0 .. 599. Infinite where R is so small that the
// quotient overflows.
double ColumnTime(std::int32_t j, const TimeBase& base);

struct TimeLabelSet {
    std::array<std::string, kTimeLabels> texts;  // left to right
    std::string unit;                            // "s", "ms", "µs", "ns" or "×1e6 s", ...
};

// The axis's labels and unit word. Cost: at most 32 short formattings.
TimeLabelSet TimeLabels(const TimeBase& base);

// The time of column j (0 .. 599) as the readout writes it, without its unit,
// which is TimeLabels(base).unit.
std::string ColumnTimeText(std::int32_t j, const TimeBase& base);

}  // namespace time_axis
