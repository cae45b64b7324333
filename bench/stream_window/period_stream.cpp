/*
 * The constructor lays out one block of 61 noisy sine periods and a one-sample lead-in as bytes.
 * Records and Triggered return functions that map a chunk index to a view of them, so no samples
 * are copied per chunk. Those functions hold `this`: the PeriodStream must outlive them and stay
 * where it is.
 */
#include "bench/stream_window/period_stream.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <numbers>
#include <random>
#include <span>

namespace stream_bench {

namespace {

constexpr std::int64_t kSetPeriods = 61;
constexpr std::size_t kPeriodBytes = PeriodStream::kSamples * sizeof(float);

void AppendF32(std::vector<char>& out, float value)
{
    const auto bits = std::bit_cast<std::uint32_t>(value);
    // Low byte first on any host: -1.0f is 0xBF800000 and goes out as 00 00 80 BF.
    for (int shift = 0; shift < 32; shift += 8)
        out.push_back(static_cast<char>((bits >> shift) & 0xffu));
}

}  // namespace

PeriodStream::PeriodStream(std::int64_t periods) : periods_(periods)
{
    AppendF32(leadIn_, -1.0f);
    std::mt19937 generator(1);
    std::uniform_real_distribution<double> u(0.0, 1.0);
    set_.reserve(kSetPeriods * kPeriodBytes);
    for (std::int64_t k = 0; k < kSetPeriods; ++k)
        for (std::int64_t p = 0; p < kSamples; ++p) {
            const double wave = std::sin(2.0 * std::numbers::pi * static_cast<double>(p) / kSamples);
            // The factor stays between 0.81 and 0.99, so the noise never changes a sample's sign.
            AppendF32(set_, static_cast<float>(0.9 * (1.0 + 0.2 * (u(generator) - 0.5)) * wave));
        }
}

PipeFeeder::Chunks PeriodStream::Records() const
{
    // Chunk i: the whole set, the last one the periods left over.
    return [this](std::uint64_t index) -> std::span<const char> {
        // With 100 periods, chunk 0 holds 61, chunk 1 starts at 61 and holds 39, and chunk 2 would
        // start at 122 and ends the input.
        const std::int64_t first = static_cast<std::int64_t>(index) * kSetPeriods;
        if (first >= periods_)
            return {};
        const auto count = static_cast<std::size_t>(std::min(kSetPeriods, periods_ - first));
        return std::span<const char>(set_).first(count * kPeriodBytes);
    };
}

PipeFeeder::Chunks PeriodStream::Triggered() const
{
    PipeFeeder::Chunks records = Records();
    return [this, records](std::uint64_t index) -> std::span<const char> {
        if (index == 0)
            return leadIn_;
        return records(index - 1);
    };
}

}  // namespace stream_bench
