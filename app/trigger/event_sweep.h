#pragma once
// The sweep of an event: which instants of the drawn channel it reads and its
// 600 column values.
//
// Every operation in double, rounded on its own (built with -ffp-contract=off):
// column j = 0 .. 599 shows offset o = phi + ((j (N - 1)) / 599), j (N - 1) an
// exact integer; q = floor(o), f = o - q, i = b + q; v = y[i] when f = 0,
// else y[i] + f (y[i+1] - y[i]). The offsets rise with j, so the last instant
// read is b + q_599, plus one when f_599 > 0 (o_599 is N - 1 + phi rounded, at
// most N).

#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "app/trigger/instant_ring.h"
#include "app/trigger/sweep_cutter.h"

namespace trigger {

// Where a sweep waits for its samples: base b, fraction phi, the last instant
// it reads.
struct WaitingSweep {
    std::int64_t base = 0;
    double phi = 0.0;
    std::int64_t last = 0;
};

// o of column j. Preconditions: 0 <= j <= 599, 599 (N - 1) < 2^53.
double ColumnOffset(double phi, std::int32_t j, std::int64_t samples);

// The sweep of base b and fraction phi (0 <= phi <= 1) of N samples.
WaitingSweep SweepAt(std::int64_t base, double phi, std::int64_t samples);

// How ColumnValues works: one column at a time, or four in AVX2 lanes where
// the processor has them (else one at a time). Both give the same bits.
enum class ColumnPath : std::uint8_t { OneByOne, Lanes };

// The 600 column values of a sweep of fraction phi whose instants y[b] ..
// y[last] start `window` (which holds at least one value more), with the
// positions p_j = (j (N - 1)) / 599: o = phi + p_j, q = floor(o), f = o - q,
// v = window[q] when f = 0, else window[q] + f (window[q+1] - window[q]).
// Precondition: 0 <= o_j and q_j + 1 < window.size() for every j.
void ColumnValues(double phi, std::span<const double, kSweepColumns> positions,
                  std::span<const double> window, Columns& columns, ColumnPath path);

// The columns of sweeps of N samples: the positions (j (N - 1)) / 599, worked
// out once, and room for the instants that one sweep reads.
class ColumnReader {
public:
    // Precondition: N >= 1, 599 (N - 1) < 2^53. Cost: O(600 + N).
    explicit ColumnReader(std::int64_t samples);

    // The sweep's columns, exactly as ColumnOffset and the rule above give
    // them. Precondition: the ring holds y[b] .. y[last].
    // Cost: O(600) and a copy of the sweep's at most N + 1 instants.
    void Columns(const WaitingSweep& sweep, const InstantRing& y, trigger::Columns& columns);

private:
    std::array<double, kSweepColumns> positions_{};
    std::vector<double> window_;  // y[b] .. y[last] of the sweep being read, and one value more
};

}  // namespace trigger
