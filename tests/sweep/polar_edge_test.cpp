// The polar method's two rejections that ordinary seeds never reach: s = 1 (from
// u1 = -1, u2 = 0) and s = 0 (u1 = u2 = 0). A generator is set up so that its
// first two outputs make such a pair; the first deviate must then come from the
// second pair, never from the first.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>

#include "app/sweep/gaussian.h"
#include "app/sweep/pcg32.h"

namespace {

using sweep::Pcg32;

constexpr std::uint64_t kMul = Pcg32::kMultiplier;

// Inverse of an odd number modulo 2^64 (Newton's iteration doubles the bits
// that are right on every step: 5 steps from 3 to 96).
constexpr std::uint64_t InverseMod64(std::uint64_t a)
{
    std::uint64_t x = a;
    for (int i = 0; i < 5; ++i)
        x *= 2 - a * x;
    return x;
}
static_assert(InverseMod64(kMul) * kMul == 1);

// A 64-bit state whose XSH-RR output is `output`. The top five bits (the rotation)
// are 0, so the output is bits 27 .. 58 of state ^ (state >> 18); those bits are
// solved from the top down. Bits 0 .. 26 are free and set to `low`.
std::uint64_t StateWithOutput(std::uint32_t output, std::uint32_t low)
{
    std::uint64_t state = low & ((1u << 27) - 1);
    for (int bit = 58; bit >= 27; --bit) {
        const std::uint64_t wanted = (output >> (bit - 27)) & 1u;
        const std::uint64_t above = bit + 18 < 64 ? (state >> (bit + 18)) & 1u : 0u;
        state |= (wanted ^ above) << bit;
    }
    return state;
}

// A generator whose first two outputs are first and second: the state before the
// first output is chosen, the second state follows from the increment, and the
// seeding is run backwards to find the arguments that lead there.
Pcg32 GeneratorStartingWith(std::uint32_t first, std::uint32_t second)
{
    const std::uint64_t s0 = StateWithOutput(first, 1);
    const std::uint64_t s1 = StateWithOutput(second, 0);  // s1 - s0 * m is then odd
    const std::uint64_t increment = s1 - s0 * kMul;
    const std::uint64_t initSeq = increment >> 1;
    // Seeding: state = ((0 * m + inc) + initState) * m + inc.
    const std::uint64_t initState = (s0 - increment) * InverseMod64(kMul) - increment;
    return Pcg32(initState, initSeq);
}

TEST(PolarMethodEdges, RejectedPairsNeverMakeADeviate)
{
    struct Case {
        const char* name;
        std::uint32_t first, second;
    } const cases[] = {
        {"s = 1: u1 = -1, u2 = 0", 0x00000000u, 0x80000000u},
        {"s = 1: u1 = 0, u2 = -1", 0x80000000u, 0x00000000u},
        {"s = 0: u1 = u2 = 0", 0x80000000u, 0x80000000u},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Pcg32 check = GeneratorStartingWith(c.first, c.second);
        ASSERT_EQ(check.Next(), c.first);
        ASSERT_EQ(check.Next(), c.second);

        // The deviate of the next accepted pair, worked out here with the
        // library's log.
        double expected = 0.0;
        for (;;) {
            const double u1 = 2.0 * (check.Next() / 4294967296.0) - 1.0;
            const double u2 = 2.0 * (check.Next() / 4294967296.0) - 1.0;
            const double s = u1 * u1 + u2 * u2;
            if (s > 0.0 && s < 1.0) {
                expected = 3.0 + 2.0 * u1 * std::sqrt(-2.0 * std::log(s) / s);
                break;
            }
        }

        sweep::GaussianSource source(GeneratorStartingWith(c.first, c.second));
        EXPECT_NEAR(source.Next(3.0, 2.0), expected, 1e-12);
    }
}

}  // namespace
