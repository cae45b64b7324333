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

#include <cstdint>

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

// The sweep's columns. Precondition: the ring holds y[b] .. y[last].
// Cost: O(600).
void SweepColumns(const WaitingSweep& sweep, std::int64_t samples, const InstantRing& y, Columns& columns);

}  // namespace trigger
