#pragma once
// PCG32 (XSH-RR output over a 64-bit LCG): 32-bit outputs, period 2^64 per stream.
// At a billion outputs a second the period lasts over 500 years, so no run of the
// program can exhaust it.

#include <cstddef>
#include <cstdint>

namespace sweep {

class Pcg32 {
public:
    static constexpr std::uint64_t kMultiplier = 6364136223846793005ULL;

    // The standard seeding: stream initSeq, starting point initState.
    constexpr Pcg32(std::uint64_t initState, std::uint64_t initSeq)
        : state_(0), increment_((initSeq << 1) | 1u)
    {
        Step();
        state_ += initState;
        Step();
    }

    // The next output; advances the state by one step.
    constexpr std::uint32_t Next()
    {
        const std::uint64_t old = state_;
        Step();
        return Output(old);
    }

    // Writes the next n outputs to out, exactly as n calls of Next() would, and
    // leaves the generator where those calls would. Four interleaved lanes, each
    // jumping four steps at a time, break the serial multiply chain of Next().
    void Fill(std::uint32_t* out, std::size_t n);

    // k steps of the generator in one: state -> state * multiplier + increment.
    struct Jump {
        std::uint64_t multiplier;
        std::uint64_t increment;

        constexpr std::uint64_t Apply(std::uint64_t state) const { return state * multiplier + increment; }
    };

    // The jump of `steps` steps of this generator's stream. Cost O(log steps).
    constexpr Jump JumpOf(std::uint64_t steps) const
    {
        // Square and multiply: (m, c) for 2^i steps composes with itself into 2^(i+1).
        Jump total{1u, 0u};
        Jump power{kMultiplier, increment_};
        for (; steps > 0; steps >>= 1) {
            if ((steps & 1u) != 0)
                total = {total.multiplier * power.multiplier,
                         total.increment * power.multiplier + power.increment};
            power = {power.multiplier * power.multiplier,
                     power.increment * power.multiplier + power.increment};
        }
        return total;
    }

    // Skips `steps` outputs, as that many calls of Next() would. Cost O(log steps).
    constexpr void Advance(std::uint64_t steps) { state_ = JumpOf(steps).Apply(state_); }

    // The state from which the next output is made (Output(State()) is what Next()
    // returns next).
    constexpr std::uint64_t State() const { return state_; }

    // The output made from a state: XSH-RR, a xorshift of the high bits, then a
    // rotation by the top five bits.
    static constexpr std::uint32_t Output(std::uint64_t state)
    {
        const auto xorshifted = static_cast<std::uint32_t>(((state >> 18u) ^ state) >> 27u);
        const auto rot = static_cast<std::uint32_t>(state >> 59u);
        return (xorshifted >> rot) | (xorshifted << ((0u - rot) & 31u));
    }

    friend constexpr bool operator==(const Pcg32&, const Pcg32&) = default;

private:
    constexpr void Step() { state_ = state_ * kMultiplier + increment_; }

    std::uint64_t state_;
    std::uint64_t increment_;
};

inline void Pcg32::Fill(std::uint32_t* out, std::size_t n)
{
    constexpr std::size_t kLanes = 4;
    // k steps of the LCG in one: state * m^k + increment * (m^(k-1) + ... + m + 1).
    constexpr std::uint64_t kJumpMul = kMultiplier * kMultiplier * kMultiplier * kMultiplier;
    const std::uint64_t jumpAdd =
        increment_ * (kMultiplier * kMultiplier * kMultiplier + kMultiplier * kMultiplier + kMultiplier + 1u);

    const std::size_t grouped = n - n % kLanes;
    if (grouped > 0) {
        std::uint64_t lane[kLanes];
        lane[0] = state_;
        for (std::size_t k = 1; k < kLanes; ++k)
            lane[k] = lane[k - 1] * kMultiplier + increment_;
        for (std::size_t i = 0; i < grouped; i += kLanes) {
            for (std::size_t k = 0; k < kLanes; ++k) {
                out[i + k] = Output(lane[k]);
                lane[k] = lane[k] * kJumpMul + jumpAdd;
            }
        }
        state_ = lane[0];  // the state after the last group's four steps
    }
    for (std::size_t i = grouped; i < n; ++i)
        out[i] = Next();
}

}  // namespace sweep
