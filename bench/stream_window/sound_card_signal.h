#pragma once
// What a sound card hands on through `arecord -t raw -f S16_LE -c 2 -r 48000`:
// two interleaved channels of little-endian s16 at 48,000 instants a second,
// in chunks of 10 ms. Channel 1 holds 0.5 sin(2 pi 440 t) plus uniform noise
// of +-0.01, channel 2 the same wave a quarter turn later with its own noise.
// All the samples are made at construction (192 kB a second), so that the
// sweeps they give can be counted beforehand.

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "app/trigger/trigger_settings.h"
#include "bench/stream_window/pipe_feeder.h"

namespace stream_bench {

class SoundCardSignal {
public:
    static constexpr int kInstantsPerSecond = 48'000;
    static constexpr std::size_t kChannels = 2;
    static constexpr std::size_t kInstantsPerChunk = 480;
    static constexpr std::chrono::milliseconds kChunkPeriod{10};

    explicit SoundCardSignal(double seconds);

    std::int64_t Instants() const { return static_cast<std::int64_t>(raw_.size() / kChannels); }
    // Chunks of kInstantsPerChunk instants, the last one possibly shorter.
    PipeFeeder::Chunks Chunks() const;

    // The sweeps that cutting the samples as `cut` says gives, watching channel
    // `watched` and drawing `drawn` (from 0), each sample read as raw / 32768:
    // one SweepCutter over all of them, offered in chunks.
    std::int64_t SweepsCut(const trigger::Cut& cut, std::size_t watched, std::size_t drawn) const;

private:
    std::vector<std::int16_t> raw_;  // interleaved, instant by instant
    std::vector<char> bytes_;        // the same, little-endian
};

}  // namespace stream_bench
