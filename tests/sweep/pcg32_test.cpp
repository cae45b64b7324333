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

}  // namespace
