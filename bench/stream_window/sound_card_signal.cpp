/*
 * The constructor computes the whole signal once, as integers and as the bytes a pipe carries.
 * Chunks serves the bytes for writing, and SweepsCut runs the integers through a cutter, so its
 * count belongs to the very samples that are written. The generator's seed is fixed, which makes
 * runs repeatable.
 */
#include "bench/stream_window/sound_card_signal.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <random>
#include <span>

#include "app/trigger/sweep_cutter.h"

namespace stream_bench {

SoundCardSignal::SoundCardSignal(double seconds)
{
    const auto instants = static_cast<std::size_t>(seconds * kInstantsPerSecond);
    std::mt19937 generator(7);
    std::uniform_real_distribution<double> noise(-0.01, 0.01);
    raw_.reserve(instants * kChannels);
    for (std::size_t i = 0; i < instants; ++i) {
        const double angle = 2.0 * std::numbers::pi * 440.0 * static_cast<double>(i) / kInstantsPerSecond;
        for (std::size_t c = 0; c < kChannels; ++c) {
            const double v =
                0.5 * std::sin(angle - static_cast<double>(c) * std::numbers::pi / 2) + noise(generator);
            // Full scale is 32768, one more than an int16 can hold, hence the upper bound of 32767
            // / 32768; 0.5 becomes 16384.
            raw_.push_back(
                static_cast<std::int16_t>(std::lround(std::clamp(v, -1.0, 32767.0 / 32768) * 32768)));
        }
    }
    bytes_.reserve(raw_.size() * 2);
    for (const std::int16_t sample : raw_) {
        // Unsigned, so that the shift brings in zeros: -2 is 0xFFFE and goes out as FE FF.
        const auto bits = static_cast<std::uint16_t>(sample);
        bytes_.push_back(static_cast<char>(bits & 0xffu));
        bytes_.push_back(static_cast<char>(bits >> 8));
    }
}

PipeFeeder::Chunks SoundCardSignal::Chunks() const
{
    return [this](std::uint64_t index) -> std::span<const char> {
        constexpr std::size_t kChunkBytes = kInstantsPerChunk * kChannels * 2;
        const std::size_t first = index * kChunkBytes;
        if (first >= bytes_.size())
            return {};
        return std::span<const char>(bytes_).subspan(first, std::min(kChunkBytes, bytes_.size() - first));
    };
}

std::int64_t SoundCardSignal::SweepsCut(const trigger::Cut& cut, std::size_t watched, std::size_t drawn) const
{
    std::vector<double> x;
    std::vector<double> y;
    x.reserve(raw_.size() / kChannels);
    y.reserve(raw_.size() / kChannels);
    for (std::size_t at = 0; at < raw_.size(); at += kChannels) {
        // Both channel numbers must be below kChannels; a larger one would read a later instant's
        // sample or run past the end.
        x.push_back(raw_[at + watched] / 32768.0);
        y.push_back(raw_[at + drawn] / 32768.0);
    }
    trigger::SweepCutter cutter(cut);
    trigger::Columns columns{};
    std::int64_t sweeps = 0;
    for (std::size_t at = 0; at < x.size();) {
        const std::size_t count = std::min(kInstantsPerChunk, x.size() - at);
        // Offer returns how many instants it took. The loop moves on by that number and drains the
        // finished sweeps before it offers what follows.
        at += cutter.Offer(std::span<const double>(x).subspan(at, count),
                           std::span<const double>(y).subspan(at, count));
        while (cutter.NextSweep(columns))
            ++sweeps;
    }
    return sweeps;
}

}  // namespace stream_bench
