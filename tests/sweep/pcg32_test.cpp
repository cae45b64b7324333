#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "app/sweep/gaussian.h"
#include "app/sweep/pcg32.h"

namespace {

using sweep::Pcg32;

TEST(Pcg32Test, ReferenceOutputsOfTheStandardSeed)
{
    // The published outputs of PCG32 seeded with state 42, stream 54.
    const std::uint32_t expected[] = {0xa15c02b7u, 0x7b47f409u, 0xba1d3330u,
                                      0x83d2f293u, 0xbfa4784bu, 0xcbed606eu};
    Pcg32 generator(42u, 54u);
    for (const std::uint32_t e : expected)
        EXPECT_EQ(generator.Next(), e);
}

TEST(Pcg32Test, ProgramStartsFromTheStandardSeed)
{
    EXPECT_EQ(sweep::GaussianSource::StartGenerator(), Pcg32(42u, 54u));
}

TEST(Pcg32Test, FillMatchesSuccessiveCalls)
{
    // Lengths around the four-lane grouping, and long runs.
    const std::size_t lengths[] = {0, 1, 3, 4, 5, 7, 8, 9, 1000, 4099};
    for (const std::size_t n : lengths) {
        Pcg32 filled(7u, 11u);
        Pcg32 stepped(7u, 11u);
        filled.Next();  // start off a group boundary of the seed as well
        stepped.Next();
        std::vector<std::uint32_t> out(n + 1, 0xDEADBEEFu);
        filled.Fill(out.data(), n);
        for (std::size_t i = 0; i < n; ++i)
            ASSERT_EQ(out[i], stepped.Next()) << "n " << n << " i " << i;
        EXPECT_EQ(out[n], 0xDEADBEEFu) << "wrote past the end, n " << n;
        EXPECT_EQ(filled, stepped) << "state after Fill, n " << n;
        EXPECT_EQ(filled.Next(), stepped.Next()) << n;
    }
}

TEST(Pcg32Test, AdvanceSkipsLikeSuccessiveCalls)
{
    // Zero, small and power-of-two counts, and ones with many bits set.
    const std::uint64_t counts[] = {0, 1, 2, 3, 7, 8, 16, 1023, 1024, 1025, 4097, 65535};
    for (const std::uint64_t n : counts) {
        Pcg32 jumped(9u, 13u);
        Pcg32 stepped(9u, 13u);
        jumped.Next();  // start from a state other than the seed's
        stepped.Next();
        jumped.Advance(n);
        for (std::uint64_t i = 0; i < n; ++i)
            stepped.Next();
        EXPECT_EQ(jumped, stepped) << "steps " << n;
        EXPECT_EQ(Pcg32::Output(jumped.State()), stepped.Next()) << "steps " << n;
    }
}

TEST(Pcg32Test, JumpsCompose)
{
    const Pcg32 g(21u, 8u);
    const struct {
        const char* name;
        std::uint64_t a, b;
    } cases[] = {{"1 + 1", 1, 1}, {"2 + 14", 2, 14}, {"16 + 16", 16, 16}, {"1000 + 24", 1000, 24}};
    for (const auto& c : cases) {
        const std::uint64_t viaParts = g.JumpOf(c.b).Apply(g.JumpOf(c.a).Apply(g.State()));
        EXPECT_EQ(viaParts, g.JumpOf(c.a + c.b).Apply(g.State())) << c.name;
    }
}

}  // namespace
