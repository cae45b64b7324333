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
using PixelOp = std::function<void(raster::RowTable, int, int)>;

// A table over the picture's rows in the given order: entry k is picture row
// order[k]. The entries are not evenly spaced, so a routine that reaches rows
// through the stride lands on the wrong ones.
std::vector<std::uint8_t*> ScrambledRows(const Picture& pic, const std::vector<int>& order)
{
    std::vector<std::uint8_t*> table;
    table.reserve(order.size());
    for (int row : order)
        table.push_back(pic.rows()[row]);
    return table;
}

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

const std::array<std::uint8_t, 256> kReversed = [] {
    std::array<std::uint8_t, 256> t{};
    for (int p = 0; p < 256; ++p)
        t[p] = static_cast<std::uint8_t>(255 - p);
    return t;
}();

const std::array<std::uint8_t, 256> kIdentity = [] {
    std::array<std::uint8_t, 256> t{};
    for (int p = 0; p < 256; ++p)
        t[p] = static_cast<std::uint8_t>(p);
    return t;
}();

PixelOp Sub(std::uint16_t v)
{
    return [v](raster::RowTable r, int x, int y) { raster::SubPixel(r, x, y, v); };
}
PixelOp Xor(std::uint16_t v)
{
    return [v](raster::RowTable r, int x, int y) { raster::XorPixel(r, x, y, v); };
}
PixelOp Neg()
{
    return [](raster::RowTable r, int x, int y) { raster::NegPixel(r, x, y); };
}
PixelOp Map(const std::array<std::uint8_t, 256>& t)
{
    return [&t](raster::RowTable r, int x, int y) { raster::MapPixel(r, x, y, t.data()); };
}
PixelOp Halve(std::uint16_t v)
{
    return [v](raster::RowTable r, int x, int y) { raster::HalvePixel(r, x, y, v); };
}
PixelOp Double(std::uint16_t v)
{
    return [v](raster::RowTable r, int x, int y) { raster::DoublePixel(r, x, y, v); };
}

struct PixelCase {
    const char* name;
    PixelOp op;
    std::uint8_t before;
    std::uint8_t after;
};

TEST(PixelOps, SinglePixelValues)
{
    const PixelCase cases[] = {
        {"sub 30 from 100", Sub(30), 100, 70},
        {"sub 30 from 20 stops at 0", Sub(30), 20, 0},
        {"sub 30 from 30", Sub(30), 30, 0},
        {"sub 0 keeps 0", Sub(0), 0, 0},
        {"sub 0 keeps 77", Sub(0), 77, 77},
        {"sub 0 keeps 255", Sub(0), 255, 255},
        {"sub 0x011E counts 30 only", Sub(0x011E), 100, 70},
        {"xor 0x3C on 0xF0", Xor(0x3C), 0xF0, 0xCC},
        {"xor 0x0100 is no change", Xor(0x0100), 0x5A, 0x5A},
        {"xor 0xFF is complement", Xor(0xFF), 0x0F, 0xF0},
        {"neg 0", Neg(), 0, 0},
        {"neg 1", Neg(), 1, 255},
        {"neg 128", Neg(), 128, 128},
        {"neg 200", Neg(), 200, 56},
        {"neg 255", Neg(), 255, 1},
        {"map reversed 0", Map(kReversed), 0, 255},
        {"map reversed 77", Map(kReversed), 77, 178},
        {"map reversed 255", Map(kReversed), 255, 0},
        {"map identity 77", Map(kIdentity), 77, 77},
        {"halve limit 10: 200", Halve(10), 200, 100},
        {"halve limit 10: 21", Halve(10), 21, 10},
        {"halve limit 10: 15 rises to floor", Halve(10), 15, 10},
        {"halve limit 10: 5 rises to floor", Halve(10), 5, 10},
        {"halve limit 10: 20 is exactly the floor", Halve(10), 20, 10},
        {"halve limit 0: 255", Halve(0), 255, 127},
        {"halve limit 0: 1", Halve(0), 1, 0},
        {"halve limit 0x010A counts 10 only", Halve(0x010A), 5, 10},
        {"double limit 255: 100", Double(255), 100, 200},
        {"double limit 255: 127", Double(255), 127, 254},
        {"double limit 255: 128 saturates, never 0", Double(255), 128, 255},
        {"double limit 255: 255", Double(255), 255, 255},
        {"double limit 150: 100 capped", Double(150), 100, 150},
        {"double limit 150: 50", Double(150), 50, 100},
        {"double limit 150: 75 exactly the cap", Double(150), 75, 150},
        {"double limit 100: 200 capped", Double(100), 200, 100},
        {"double limit 0: 0", Double(0), 0, 0},
        {"double limit 0x0196 counts 150 only", Double(0x0196), 100, 150},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Picture pic(5, 4);
        FillPattern(pic);
        pic.at(3, 2) = c.before;
        const auto before = pic.Pixels();
        c.op(pic.rows(), 3, 2);
        EXPECT_EQ(pic.at(3, 2), c.after);
        const auto changed = pic.ChangedSince(before);
        EXPECT_TRUE((changed.empty() || changed == Footprint{{3, 2}}));
        EXPECT_TRUE(pic.CanaryIntact());
    }
}

TEST(PixelOps, XorTwiceRestores)
{
    Picture pic(3, 3);
    for (int p = 0; p < 256; ++p) {
        pic.at(1, 1) = static_cast<std::uint8_t>(p);
        raster::XorPixel(pic.rows(), 1, 1, 0x3C);
        raster::XorPixel(pic.rows(), 1, 1, 0x3C);
        EXPECT_EQ(pic.at(1, 1), p);
    }
}

TEST(PixelOps, SinglePixelFindsEntryYOfATableInAnyOrder)
{
    // Entry 1 of this table is picture row 3, at the corner of the picture.
    Picture pic(4, 4);
    const auto table = ScrambledRows(pic, {2, 3, 0, 1});
    for (const auto& op : {Sub(1), Xor(0x81), Neg(), Map(kReversed), Halve(0), Double(255)}) {
        FillPattern(pic);
        const auto before = pic.Pixels();
        op(table.data(), 3, 1);
        EXPECT_EQ(pic.ChangedSince(before), (Footprint{{3, 3}}));
        EXPECT_TRUE(pic.CanaryIntact());
    }
}

TEST(PixelOps, AddCrossSaturatesArmsAndLeavesDiagonals)
{
    Picture pic(5, 5, 3, 0x80);
    pic.at(2, 2) = 0x10;
    const auto before = pic.Pixels();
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
    const auto bar = [](int x, int y1, int y2) {
        Footprint f;
        for (int y = y1; y <= y2; ++y)
            for (int k = 0; k < 4; ++k)
                f.insert({x + k, y});
        return f;
    };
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
