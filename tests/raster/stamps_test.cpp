#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "picture.h"
#include "raster/raster.h"
#include "table_views.h"

namespace {

using rastertest::Picture;
using rastertest::TableKind;
using rastertest::TableView;

using StampFn = void (*)(raster::RowTable, std::int32_t, std::int32_t, std::uint16_t);

// A stamp and its footprint drawn as a picture, top row first:
//   '#' takes the value, '+' takes max(old, value - 18) for values of 18 and up
//   and keeps its old value below 18, '.' is left alone.
// (anchorCol, anchorRow) is the anchor's place in the drawing, rows counted from
// the bottom.
struct StampCase {
    const char* name;
    StampFn put;
    std::vector<std::string> art;
    int anchorCol, anchorRow;
};

template <void (*Put)(raster::RowTable, std::int32_t, std::int32_t, std::uint8_t)>
void Narrowed(raster::RowTable rows, std::int32_t x, std::int32_t y, std::uint16_t value)
{
    Put(rows, x, y, static_cast<std::uint8_t>(value));
}

const std::vector<StampCase>& StampCases()
{
    static const std::vector<StampCase> cases = {
        {"PutPixel", raster::PutPixel, {"#"}, 0, 0},
        {"PutDot2x2", raster::PutDot2x2, {"##", "##"}, 0, 0},
        {"PutCross", raster::PutCross, {".#.", "###", ".#."}, 1, 1},
        {"PutDot3x3", raster::PutDot3x3, {"###", "###", "###"}, 1, 1},
        {"PutGlowCross", raster::PutGlowCross, {".+.", "+#+", ".+."}, 0, 1},
        {"PutDot4x4", Narrowed<raster::PutDot4x4>, {"####", "####", "####", "####"}, 0, 0},
        {"PutRound4x4", Narrowed<raster::PutRound4x4>, {".##.", "####", "####", ".##."}, 0, 0},
        {"PutRound5x5", Narrowed<raster::PutRound5x5>, {".###.", "#####", "#####", "#####", ".###."}, 0, 0},
        {"PutDot6x6",
         Narrowed<raster::PutDot6x6>,
         {"######", "######", "######", "######", "######", "######"},
         0,
         0},
        {"PutRound6x6",
         Narrowed<raster::PutRound6x6>,
         {"..##..", ".####.", "######", "######", ".####.", "..##.."},
         0,
         0},
    };
    return cases;
}

// Background of the footprint pictures: 10 .. 199, never a tested value, and
// below the glow's arm value for 255.
std::uint8_t Background(int x, int y)
{
    return static_cast<std::uint8_t>(10 + (x * 7 + y * 11) % 190);
}

// Every stamp at the extreme and middle anchors its footprint allows, on each
// table layout: the changed pixels are exactly the footprint, with the right
// values, and the canary frame and decoy rows stay untouched.
TEST(Stamps, FootprintsOnEveryTableLayout)
{
    constexpr int kWidth = 9, kHeight = 8;
    for (const StampCase& c : StampCases()) {
        const int artHeight = static_cast<int>(c.art.size());
        const int artWidth = static_cast<int>(c.art[0].size());
        const int xLast = kWidth - artWidth + c.anchorCol, yLast = kHeight - artHeight + c.anchorRow;
        const int xs[] = {c.anchorCol, xLast, (c.anchorCol + xLast) / 2};
        const int ys[] = {c.anchorRow, yLast, (c.anchorRow + yLast) / 2};
        for (TableKind kind : rastertest::kAllKinds)
            for (std::uint16_t value : {std::uint16_t{0x0103}, std::uint16_t{0x00FF}})
                for (int x : xs)
                    for (int y : ys) {
                        SCOPED_TRACE(std::string(c.name) + " on " + rastertest::KindName(kind) +
                                     " table, value " + std::to_string(value) + " at (" + std::to_string(x) +
                                     ", " + std::to_string(y) + ")");
                        Picture picture(kWidth, kHeight);
                        for (int py = 0; py < kHeight; ++py)
                            for (int px = 0; px < kWidth; ++px)
                                picture.at(px, py) = Background(px, py);
                        const int bottom = y - c.anchorRow;
                        const TableView view(picture, kind, bottom);
                        const std::vector<std::uint8_t> before = picture.Pixels();

                        std::vector<std::uint8_t> expected = before;
                        std::set<std::pair<int, int>> expectedChanged;
                        const auto v = static_cast<std::uint8_t>(value & 0xFF);
                        for (int r = 0; r < artHeight; ++r)
                            for (int col = 0; col < artWidth; ++col) {
                                const char mark = c.art[static_cast<std::size_t>(artHeight - 1 - r)]
                                                       [static_cast<std::size_t>(col)];
                                if (mark == '.')
                                    continue;
                                const int px = x - c.anchorCol + col;
                                const int py = view.PictureRow(bottom + r);
                                std::uint8_t& e = expected[static_cast<std::size_t>(py * kWidth + px)];
                                const std::uint8_t old = e;
                                if (mark == '#')
                                    e = v;
                                else if (v >= 18)
                                    e = std::max<std::uint8_t>(old, static_cast<std::uint8_t>(v - 18));
                                if (e != old)
                                    expectedChanged.insert({px, py});
                            }

                        c.put(view.rows(), x, y, value);

                        EXPECT_EQ(picture.ChangedSince(before), expectedChanged);
                        EXPECT_EQ(picture.Pixels(), expected);
                        EXPECT_TRUE(picture.CanaryIntact());
                        EXPECT_TRUE(view.DecoyIntact());
                    }
    }
}

// Footprints at fixed anchors in a larger picture, listed pixel by pixel rather
// than drawn: a second reading of four rows of the art table above.
TEST(Stamps, NamedFootprints)
{
    struct Case {
        const char* name;
        StampFn put;
        int x, y;
        std::set<std::pair<int, int>> written;
    };
    const Case cases[] = {
        {"cross at (10, 10)", raster::PutCross, 10, 10, {{10, 9}, {9, 10}, {10, 10}, {11, 10}, {10, 11}}},
        {"3x3 at (10, 10)",
         raster::PutDot3x3,
         10,
         10,
         {{9, 9}, {10, 9}, {11, 9}, {9, 10}, {10, 10}, {11, 10}, {9, 11}, {10, 11}, {11, 11}}},
        {"2x2 at (10, 10)", raster::PutDot2x2, 10, 10, {{10, 10}, {11, 10}, {10, 11}, {11, 11}}},
        {"round 4x4 at (0, 0)",
         Narrowed<raster::PutRound4x4>,
         0,
         0,
         {{1, 0}, {2, 0}, {0, 1}, {1, 1}, {2, 1}, {3, 1}, {0, 2}, {1, 2}, {2, 2}, {3, 2}, {1, 3}, {2, 3}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Picture picture(14, 14, 3, 200);
        const std::vector<std::uint8_t> before = picture.Pixels();
        c.put(picture.rows(), c.x, c.y, 3);
        EXPECT_EQ(picture.ChangedSince(before), c.written);
        for (const auto& [x, y] : c.written)
            EXPECT_EQ(picture.at(x, y), 3);
        EXPECT_TRUE(picture.CanaryIntact());
    }
}

// PutPixel reads no stride, so a table of a single row is enough (the sanitizer
// build reports any read of a second entry).
TEST(Stamps, PutPixelNeedsOnlyItsOwnRow)
{
    Picture picture(4, 1, 3, 0);
    raster::PutPixel(picture.rows(), 2, 0, 44);
    EXPECT_EQ(picture.Pixels(), (std::vector<std::uint8_t>{0, 0, 44, 0}));
    EXPECT_TRUE(picture.CanaryIntact());
}

// The glow's arms only brighten, to 18 below the centre; below 18 they are left
// alone instead of wrapping round above the centre.
TEST(Stamps, GlowArmsOnlyBrighten)
{
    struct Case {
        const char* name;
        std::uint16_t value;
        std::array<std::uint8_t, 4> arms;  // below, left, right, above
        std::array<std::uint8_t, 4> expected;
    };
    const Case cases[] = {
        {"dark arms rise to 18 below the centre", 100, {0, 0, 0, 0}, {82, 82, 82, 82}},
        {"brighter arms keep their value", 100, {90, 82, 50, 81}, {90, 82, 82, 82}},
        {"each arm on its own", 100, {50, 90, 0, 83}, {82, 90, 82, 83}},
        {"full value", 255, {236, 237, 238, 255}, {237, 237, 238, 255}},
        {"value 19 lifts to 1", 19, {0, 1, 2, 255}, {1, 1, 2, 255}},
        {"value 18 leaves the arms", 18, {0, 5, 200, 18}, {0, 5, 200, 18}},
        {"value 17 leaves the arms", 17, {0, 100, 238, 254}, {0, 100, 238, 254}},
        {"value 1 leaves the arms", 1, {0, 0, 0, 0}, {0, 0, 0, 0}},
        {"value 0 leaves the arms", 0, {0, 1, 200, 255}, {0, 1, 200, 255}},
        {"only the low byte counts", 0x0164, {0, 90, 50, 82}, {82, 90, 82, 82}},
        {"low byte 18 with a high byte", 0x0112, {0, 7, 0, 0}, {0, 7, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Centre (2, 2); the anchor lies left of it at (1, 2).
        Picture picture(5, 5, 3, 0);
        const std::pair<int, int> armAt[] = {{2, 1}, {1, 2}, {3, 2}, {2, 3}};
        for (std::size_t i = 0; i < 4; ++i)
            picture.at(armAt[i].first, armAt[i].second) = c.arms[i];
        picture.at(2, 2) = 77;
        std::vector<std::uint8_t> expected = picture.Pixels();
        for (std::size_t i = 0; i < 4; ++i)
            expected[static_cast<std::size_t>(armAt[i].second * 5 + armAt[i].first)] = c.expected[i];
        expected[2 * 5 + 2] = static_cast<std::uint8_t>(c.value & 0xFF);

        raster::PutGlowCross(picture.rows(), 1, 2, c.value);

        EXPECT_EQ(picture.Pixels(), expected);
        EXPECT_TRUE(picture.CanaryIntact());
    }
}

TEST(Stamps, FillTableRepeatsEachValue)
{
    for (int v = 0; v < 256; ++v)
        for (std::uint8_t b : raster::FillTable[static_cast<std::size_t>(v)])
            ASSERT_EQ(b, v) << "entry " << v;
}

}  // namespace
