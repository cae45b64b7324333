/*
 * Checks the two additive pixel routines, a five-pixel cross and a bar four columns wide, for the
 * values they write and for exactly which pixels they touch. The footprint tests fill a picture
 * with a varied background, take a copy, run the routine, and compare the set of changed pixels
 * with the expected one before checking each sum and the canary frame. Separate tests use flat
 * backgrounds for saturation at 255 and a table with uneven row order for row lookup.
 */
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <functional>
#include <set>
#include <utility>
#include <vector>

#include "raster/raster.h"
#include "tests/raster/picture.h"

namespace {

using rastertest::Picture;
using Footprint = std::set<std::pair<int, int>>;

// A table over the picture's rows in the given order: entry k is picture row
// order[k]. The entries are not evenly spaced, so a routine that reaches rows
// through the stride lands on the wrong ones.
std::vector<std::uint8_t*> ScrambledRows(const Picture& pic, const std::vector<int>& order)
{
    // The entries point into the picture's own buffer, so writes through the table show up in the
    // picture, which must outlive it.
    std::vector<std::uint8_t*> table;
    table.reserve(order.size());
    for (int row : order)
        table.push_back(pic.rows()[row]);
    return table;
}

// Values stay within 0 to 199, so the additions of 8, 20 and 30 made over this background reach at
// most 229 and never saturate. A changed pixel therefore differs by exactly the amount added.
std::uint8_t Pattern(int x, int y)
{
    return static_cast<std::uint8_t>((x * 37 + y * 11 + 5) % 200);
}

void FillPattern(Picture& pic)
{
    for (int y = 0; y < pic.height(); ++y)
        for (int x = 0; x < pic.width(); ++x)
            pic.at(x, y) = Pattern(x, y);
}

TEST(PixelOps, AddCrossSaturatesArmsAndLeavesDiagonals)
{
    Picture pic(5, 5, 3, 0x80);
    pic.at(2, 2) = 0x10;
    const auto before = pic.Pixels();
    // Only the low byte, 0x90, is added: the centre becomes 0x10 + 0x90 = 0xA0, while the arms
    // would reach 0x80 + 0x90 = 0x110 and stop at 255.
    raster::AddCross(pic.rows(), 2, 2, 0x1190);
    EXPECT_EQ(pic.at(2, 2), 0xA0);
    for (const auto& [x, y] : Footprint{{2, 1}, {1, 2}, {3, 2}, {2, 3}})
        EXPECT_EQ(pic.at(x, y), 255) << x << "," << y;
    for (const auto& [x, y] : Footprint{{1, 1}, {3, 1}, {1, 3}, {3, 3}})
        EXPECT_EQ(pic.at(x, y), 0x80) << x << "," << y;
    EXPECT_EQ(pic.ChangedSince(before), (Footprint{{2, 1}, {1, 2}, {2, 2}, {3, 2}, {2, 3}}));
    EXPECT_TRUE(pic.CanaryIntact());
}

TEST(PixelOps, AddCrossFootprints)
{
    struct Case {
        const char* name;
        bool topDown;
        int x, y;          // anchor in table coordinates
        Footprint pixels;  // in picture coordinates
    };
    // 6 x 5 picture; in the top-down table, entry k is picture row 4 - k.
    const Case cases[] = {
        {"inside", false, 2, 2, {{2, 1}, {1, 2}, {2, 2}, {3, 2}, {2, 3}}},
        {"lowest corner", false, 1, 1, {{1, 0}, {0, 1}, {1, 1}, {2, 1}, {1, 2}}},
        {"highest corner", false, 4, 3, {{4, 2}, {3, 3}, {4, 3}, {5, 3}, {4, 4}}},
        {"negative stride", true, 3, 1, {{3, 4}, {2, 3}, {3, 3}, {4, 3}, {3, 2}}},
        {"negative stride, far corner", true, 4, 3, {{4, 2}, {3, 1}, {4, 1}, {5, 1}, {4, 0}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Picture pic(6, 5);
        FillPattern(pic);
        const auto before = pic.Pixels();
        raster::AddCross(c.topDown ? pic.rowsTopDown() : pic.rows(), c.x, c.y, 20);
        EXPECT_EQ(pic.ChangedSince(before), c.pixels);
        for (const auto& [x, y] : c.pixels)
            EXPECT_EQ(pic.at(x, y), Pattern(x, y) + 20) << x << "," << y;
        EXPECT_TRUE(pic.CanaryIntact());
    }
}

TEST(PixelOps, AddVBar4Footprints)
{
    struct Case {
        const char* name;
        int x, y1, y2;
        Footprint pixels;
    };
    // Builds columns x to x + 3 over rows y1 to y2 inclusive; the set is empty when y1 is above
    // y2.
    const auto bar = [](int x, int y1, int y2) {
        Footprint f;
        for (int y = y1; y <= y2; ++y)
            for (int k = 0; k < 4; ++k)
                f.insert({x + k, y});
        return f;
    };
    // The right-edge bar starts at column 8 because its four columns then end at 11, the last
    // column of the picture.
    const Case cases[] = {
        {"rows 3 to 6 at column 5", 5, 3, 6, bar(5, 3, 6)},       {"one row", 2, 4, 4, bar(2, 4, 4)},
        {"whole height at the left edge", 0, 0, 8, bar(0, 0, 8)}, {"right edge", 8, 7, 8, bar(8, 7, 8)},
        {"lower row above upper row draws nothing", 5, 6, 3, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Picture pic(12, 9);
        FillPattern(pic);
        const auto before = pic.Pixels();
        raster::AddVBar4(pic.rows(), c.x, c.y1, c.y2, 8);
        EXPECT_EQ(pic.ChangedSince(before), c.pixels);
        for (const auto& [x, y] : c.pixels)
            EXPECT_EQ(pic.at(x, y), Pattern(x, y) + 8) << x << "," << y;
        EXPECT_TRUE(pic.CanaryIntact());
    }
}

TEST(PixelOps, AddVBar4SaturatesAndIgnoresHighBits)
{
    // The bar covers columns 5 to 8 and rows 3 to 6, so both bright pixels lie inside it, while
    // columns 4 and 9 and row 7 are its untouched neighbours. The amount 0x0108 counts as 8: 250 +
    // 8 stops at 255, and 100 becomes 108.
    Picture pic(12, 9, 3, 100);
    pic.at(6, 4) = 250;
    pic.at(8, 6) = 255;
    raster::AddVBar4(pic.rows(), 5, 3, 6, 0x0108);
    EXPECT_EQ(pic.at(6, 4), 255);
    EXPECT_EQ(pic.at(8, 6), 255);
    EXPECT_EQ(pic.at(5, 3), 108);
    EXPECT_EQ(pic.at(4, 3), 100);
    EXPECT_EQ(pic.at(9, 6), 100);
    EXPECT_EQ(pic.at(5, 7), 100);
    EXPECT_TRUE(pic.CanaryIntact());
}

TEST(PixelOps, AddVBar4LooksUpEveryRow)
{
    // Entries 1 to 4 of this table are picture rows 5, 0, 3 and 6.
    Picture pic(8, 7);
    FillPattern(pic);
    // Going from entry 1 to 2 moves five rows down and from 2 to 3 three rows up, so no single
    // stride reaches all four rows; each one has to be read from the table.
    const auto table = ScrambledRows(pic, {2, 5, 0, 3, 6, 1, 4});
    const auto before = pic.Pixels();
    raster::AddVBar4(table.data(), 2, 1, 4, 30);
    Footprint expected;
    for (int row : {5, 0, 3, 6})
        for (int x = 2; x < 6; ++x)
            expected.insert({x, row});
    EXPECT_EQ(pic.ChangedSince(before), expected);
    for (const auto& [x, y] : expected)
        EXPECT_EQ(pic.at(x, y), Pattern(x, y) + 30) << x << "," << y;
    EXPECT_TRUE(pic.CanaryIntact());
}

}  // namespace
