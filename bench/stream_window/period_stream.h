#pragma once
// An f32 stream that a rising edge through 0 cuts exactly where records of 600
// samples begin, so that the same samples can be drawn both ways.
//
// Sample p of each period of 600 is a (1 + 0.2 (u - 0.5)) sin(2 pi p / 600),
// a = 0.9, u uniform in [0, 1) per sample: 0 exactly at p = 0, above 0 up to
// p = 300 (sin rounds to +1.2e-16 there), below 0 from p = 301 to 599. So the
// only rising crossing of 0 is at the start of a period, and it lands on the
// sample: the event is m = the period's first sample - 1 with
// phi = (0 - x[m]) / (0 - x[m]) = 1, and with N = 600, P = 0, column j shows
// offset 1 + j, that is y[m + 1 + j] unchanged. With a holdoff of 600 the scan
// resumes at the period's last sample (below 0, which arms the slope) and
// fires at the next period's first. A lead-in of one sample below 0 arms it
// for the first period. Cut with
//   --trigger rising:0 --pretrigger 0 --holdoff 600 --samples 600
// the lead-in and the periods give one sweep per period, each exactly the
// period's 600 samples, which `--format f32 --samples 600` reads from the
// periods alone as records: both sides draw the same picture.
//
// The periods are a set of 61 made once and repeated (prime, so that the set
// does not line up with the fade every 32nd sweep): writing them costs the
// write calls alone, 2.4 GB for 10^6 periods that never touch the disk.

#include <cstdint>
#include <vector>

#include "bench/stream_window/pipe_feeder.h"

namespace stream_bench {

class PeriodStream {
public:
    static constexpr std::int64_t kSamples = 600;

    // Precondition: periods >= 1.
    explicit PeriodStream(std::int64_t periods);

    std::int64_t Periods() const { return periods_; }
    // The periods, as 600-sample records.
    PipeFeeder::Chunks Records() const;
    // The lead-in, then the same bytes.
    PipeFeeder::Chunks Triggered() const;

private:
    std::int64_t periods_;
    std::vector<char> set_;     // the repeated periods, little-endian f32
    std::vector<char> leadIn_;  // one sample, -1
};

}  // namespace stream_bench
