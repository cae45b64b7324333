#pragma once
// How the sweeps of a run fade the picture: the fade that follows the samples
// of a sweep, and which sweeps it follows.

#include <cstdint>

namespace sweep {

// A fade by `amount` after the samples of each sweep that brings the sweep
// count to a multiple of `every`; amount 0 never fades. `every` is a power of
// two from 1 to 2^30, so that 2^32 is one of its multiples and the fades keep
// their rhythm when the count wraps from 2^31 - 1 to -2^31.
struct FadeRule {
    std::int32_t every;
    std::int32_t amount;

    friend constexpr bool operator==(const FadeRule&, const FadeRule&) = default;
};

// True when the sweep that has just brought the count to `sweepCount` fades.
constexpr bool FadesAfter(const FadeRule& rule, std::int32_t sweepCount)
{
    // Both as unsigned: the count's wrap keeps multiples of `every` apart by `every`.
    return rule.amount > 0 &&
           static_cast<std::uint32_t>(sweepCount) % static_cast<std::uint32_t>(rule.every) == 0;
}

}  // namespace sweep
