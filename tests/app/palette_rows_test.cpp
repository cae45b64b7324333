// Rows of palette indices turned into colours: in vector lanes against one
// pixel at a time, for seeded random tables and rows of every length up to a
// few vectors, at every alignment, writing nothing past the row.

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <random>
#include <vector>

#include "platform/testing.h"

namespace {

using vcl_testing::PaletteRows;

// Compares two ways of running PaletteRows: passing false as the second argument gives the
// one-pixel path, leaving it out allows vector lanes. The one-pixel path is first checked against
// the table itself, then serves as the reference for the lanes, which are finally checked against
// the table directly as well. The canary fills places a conversion must leave alone, so a stray
// write shows up as a changed value.
constexpr std::uint32_t kCanary = 0x5A5A5A5Au;

std::array<std::uint32_t, 256> RandomTable(std::mt19937& random, bool opaque)
{
    std::array<std::uint32_t, 256> table{};
    for (std::uint32_t& entry : table)
        entry = static_cast<std::uint32_t>(random()) | (opaque ? 0xFF000000u : 0u);
    return table;
}

TEST(PaletteRowsTest, OnePixelAtATimeIsTheTable)
{
    std::array<std::uint32_t, 256> table{};
    // Each entry differs from the others and its colour bytes differ in role, so a wrong index or
    // swapped bytes show: entry 0 is 0xFF00FF5A, entry 255 is 0xFFFF00A5.
    for (std::uint32_t i = 0; i < 256; ++i)
        table[i] = 0xFF000000u | (i << 16) | ((255 - i) << 8) | (i ^ 0x5Au);
    const PaletteRows rows(table, false);
    EXPECT_FALSE(rows.InLanes());
    std::array<std::uint8_t, 256> src{};
    for (std::size_t i = 0; i < src.size(); ++i)
        src[i] = static_cast<std::uint8_t>(255 - i);
    std::array<std::uint32_t, 257> dst{};
    dst.back() = kCanary;
    rows.Convert(src.data(), dst.data(), 256);
    for (std::size_t i = 0; i < src.size(); ++i)
        EXPECT_EQ(dst[i], table[src[i]]) << "pixel " << i;
    EXPECT_EQ(dst.back(), kCanary);
}

TEST(PaletteRowsTest, InLanesAsOnePixelAtATime)
{
    std::mt19937 random(2023);
    for (int round = 0; round < 6; ++round) {
        // Even rounds use opaque entries, odd rounds random top bytes, so a path that forced the
        // top byte to 255 would fail in round 1.
        const std::array<std::uint32_t, 256> table = RandomTable(random, round % 2 == 0);
        const PaletteRows lanes(table);
        if (!lanes.InLanes())
            GTEST_SKIP() << "this processor has no AVX-512 VBMI";
        const PaletteRows single(table, false);
        for (int n = 0; n <= 200; ++n) {
            for (int offset = 0; offset < 4; ++offset) {
                std::vector<std::uint8_t> src(static_cast<std::size_t>(n + offset + 64));
                for (std::uint8_t& index : src)
                    index = static_cast<std::uint8_t>(random());
                // The row covers offset to offset + n - 1, leaving 64 canaries behind it and up to
                // three before it. Comparing whole vectors therefore covers both sides, and at n =
                // 0 nothing may change.
                std::vector<std::uint32_t> got(static_cast<std::size_t>(n + offset + 64), kCanary);
                std::vector<std::uint32_t> want(got.size(), kCanary);
                lanes.Convert(src.data() + offset, got.data() + offset, n);
                single.Convert(src.data() + offset, want.data() + offset, n);
                ASSERT_EQ(got, want) << "round " << round << ", " << n << " pixels at offset " << offset;
            }
        }
    }
}

// A picture's row, 600 pixels, every index in turn at every position.
TEST(PaletteRowsTest, InLanesEveryIndexAtEveryPlace)
{
    std::mt19937 random(7);
    const std::array<std::uint32_t, 256> table = RandomTable(random, false);
    const PaletteRows lanes(table);
    if (!lanes.InLanes())
        GTEST_SKIP() << "this processor has no AVX-512 VBMI";
    std::vector<std::uint8_t> src(600);
    std::vector<std::uint32_t> dst(600);
    for (int shift = 0; shift < 256; ++shift) {
        // The cast wraps the index: pixel 300 at shift 10 is 310, stored as 54.
        for (std::size_t i = 0; i < src.size(); ++i)
            src[i] = static_cast<std::uint8_t>(i + static_cast<std::size_t>(shift));
        lanes.Convert(src.data(), dst.data(), 600);
        for (std::size_t i = 0; i < src.size(); ++i)
            ASSERT_EQ(dst[i], table[src[i]]) << "pixel " << i << ", shift " << shift;
    }
}

}  // namespace
