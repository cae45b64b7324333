// The deposits: the 2 x 2 block, the soft dot, the cross and the four-wide bar.

#include <gtest/gtest.h>

#include <cctype>
#include <cstdint>
#include <ostream>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "picture.h"
#include "support/case_name.h"
#include "raster/raster.h"

namespace {

using rastertest::FillPattern;
using rastertest::Pattern;
using rastertest::Picture;
using rastertest::ScrambledRows;
using Pixels = std::set<std::pair<int, int>>;

// ---------------------------------------------------------------- deposits

// One footprint pixel: its offset from the anchor, its value before and after.
struct Deposit {
    // The vertical offset counts table entries, not picture rows: CheckDeposit passes y + dy
    // through rowOf, so under a top-down table dy = 1 lands one picture row lower.
    int dx, dy;
    int before, after;
};

struct DepositCase {
    const char* name;
    bool soft;  // AddSoftDot3x3 rather than AddDot2x2
    // Sixteen bits wide so that a case can set the high byte, which must have no effect: 0x0108
    // deposits 8 and 0x01C8 deposits 200.
    std::uint16_t value;
    // Pixels that keep their value, such as 255 to 255, are listed too, so that their value is
    // still checked. A changed pixel left out here is reported as outside the footprint.
    std::vector<Deposit> pixels;  // the whole footprint
};

// Names the case in test listings.
void PrintTo(const DepositCase& c, std::ostream* os)
{
    *os << c.name;
}

const std::vector<DepositCase>& DepositCases()
{
    // A dot adds the low byte to four pixels. A soft dot is centred one column right of its anchor
    // and adds the full value there, half to the four side neighbours and a quarter to the
    // corners, rounded down: 255 gives 255, 127 and 63, and 3 gives 3, 1 and 0. Sums stop at 255,
    // so with value 200 a side pixel goes from 154 to 254 but from 155 to 255.
    static const std::vector<DepositCase> cases{
        {"dot 8 saturates", false, 8, {{0, 0, 0, 8}, {1, 0, 100, 108}, {0, 1, 250, 255}, {1, 1, 255, 255}}},
        {"dot low byte only",
         false,
         0x0108,
         {{0, 0, 0, 8}, {1, 0, 100, 108}, {0, 1, 250, 255}, {1, 1, 255, 255}}},
        {"dot 0 changes nothing",
         false,
         0x0300,
         {{0, 0, 5, 5}, {1, 0, 0, 0}, {0, 1, 255, 255}, {1, 1, 9, 9}}},
        {"dot 255", false, 255, {{0, 0, 0, 255}, {1, 0, 1, 255}, {0, 1, 0, 255}, {1, 1, 200, 255}}},
        {"soft 200 on dark",
         true,
         200,
         {{1, 0, 0, 200},
          {1, -1, 0, 100},
          {0, 0, 0, 100},
          {2, 0, 0, 100},
          {1, 1, 0, 100},
          {0, -1, 0, 50},
          {2, -1, 0, 50},
          {0, 1, 0, 50},
          {2, 1, 0, 50}}},
        {"soft 255 on dark",
         true,
         255,
         {{1, 0, 0, 255},
          {1, -1, 0, 127},
          {0, 0, 0, 127},
          {2, 0, 0, 127},
          {1, 1, 0, 127},
          {0, -1, 0, 63},
          {2, -1, 0, 63},
          {0, 1, 0, 63},
          {2, 1, 0, 63}}},
        {"soft 3 on dark",
         true,
         3,
         {{1, 0, 0, 3},
          {1, -1, 0, 1},
          {0, 0, 0, 1},
          {2, 0, 0, 1},
          {1, 1, 0, 1},
          {0, -1, 0, 0},
          {2, -1, 0, 0},
          {0, 1, 0, 0},
          {2, 1, 0, 0}}},
        {"soft 200 saturates each pixel",
         true,
         0x01C8,
         {{1, 0, 100, 255},
          {1, -1, 155, 255},
          {0, 0, 154, 254},
          {2, 0, 10, 110},
          {1, 1, 200, 255},
          {0, -1, 205, 255},
          {2, -1, 206, 255},
          {0, 1, 204, 254},
          {2, 1, 0, 50}}},
    };
    return cases;
}

class Deposits : public testing::TestWithParam<DepositCase> {};

// Background for the pixels outside the footprint. It lies well away from 0 and 255, so a stray
// nonzero addition shows as a change instead of vanishing in saturation.
constexpr std::uint8_t kAround = 60;

// Places the case's footprint at anchor (x, y) of a picture seen through `table`
// (table row k is picture row rowOf(k)), deposits, and checks the footprint and
// that nothing else changed.
template <class RowOf>
void CheckDeposit(const DepositCase& c, Picture& pic, raster::RowTable table, int x, int y, RowOf rowOf)
{
    // The starting values go in before the snapshot is taken; otherwise this setup would itself
    // count as a change.
    for (const Deposit& d : c.pixels)
        pic.at(x + d.dx, rowOf(y + d.dy)) = static_cast<std::uint8_t>(d.before);
    const std::vector<std::uint8_t> before = pic.Pixels();
    if (c.soft)
        raster::AddSoftDot3x3(table, x, y, c.value);
    else
        raster::AddDot2x2(table, x, y, c.value);
    // Membership permits a change but doesn't require one, since a deposit of 0 or a pixel already
    // at 255 leaves the value as it was. The exact values are checked separately in the same loop.
    Pixels mayChange;
    for (const Deposit& d : c.pixels) {
        EXPECT_EQ(pic.at(x + d.dx, rowOf(y + d.dy)), d.after) << "offset (" << d.dx << ", " << d.dy << ")";
        mayChange.insert({x + d.dx, rowOf(y + d.dy)});
    }
    for (const auto& changed : pic.ChangedSince(before))
        EXPECT_TRUE(mayChange.count(changed))
            << "outside footprint: (" << changed.first << ", " << changed.second << ")";
    EXPECT_TRUE(pic.CanaryIntact());
}

// Anchors that put the footprint against each corner of a 6 x 5 picture.
std::vector<std::pair<int, int>> Anchors(bool soft)
{
    // The soft footprint spans columns x to x + 2 and rows y - 1 to y + 1, so x may run from 0 to
    // 3 and y from 1 to 3. Anchor (3, 3) reaches column 5 and row 4, the last of each.
    if (soft)
        return {{0, 1}, {3, 1}, {0, 3}, {3, 3}, {1, 2}};
    // The block spans x to x + 1 and y to y + 1, so the largest anchor is (4, 3). The last entry
    // in both lists lies away from the corners.
    return {{0, 0}, {4, 0}, {0, 3}, {4, 3}, {2, 2}};
}

TEST_P(Deposits, AddToPixelsOnly)
{
    const DepositCase& c = GetParam();
    for (auto [x, y] : Anchors(c.soft)) {
        SCOPED_TRACE(testing::Message() << "anchor (" << x << ", " << y << ")");
        Picture pic(6, 5, 3, kAround);
        CheckDeposit(c, pic, pic.rows(), x, y, [](int row) { return row; });
    }
}

TEST_P(Deposits, NegativeStrideTableRowsGoUpInTableOrder)
{
    const DepositCase& c = GetParam();
    for (auto [x, y] : Anchors(c.soft)) {
        SCOPED_TRACE(testing::Message() << "anchor (" << x << ", " << y << ")");
        Picture pic(6, 5, 3, kAround);
        // Anchors are table coordinates, and mirroring maps rows 0 to 4 onto themselves, so the
        // same anchors fit. The cases whose upper and lower pixels start with different values
        // would fail if the rows were taken in the wrong direction.
        CheckDeposit(c, pic, pic.rowsTopDown(), x, y, [&](int row) { return pic.height() - 1 - row; });
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, Deposits, testing::ValuesIn(DepositCases()), test_support::CaseName());

TEST(AddCross, SaturatesArmsAndLeavesDiagonals)
{
    Picture pic(5, 5, 3, 0x80);
    pic.at(2, 2) = 0x10;
    const auto before = pic.Pixels();
    // Only the low byte 0x90 counts: the centre goes from 0x10 to 0xA0, while each arm would reach
    // 0x80 + 0x90 = 0x110 and stops at 255.
    raster::AddCross(pic.rows(), 2, 2, 0x1190);
    EXPECT_EQ(pic.at(2, 2), 0xA0);
    for (const auto& [x, y] : Pixels{{2, 1}, {1, 2}, {3, 2}, {2, 3}})
        EXPECT_EQ(pic.at(x, y), 255) << x << "," << y;
    for (const auto& [x, y] : Pixels{{1, 1}, {3, 1}, {1, 3}, {3, 3}})
        EXPECT_EQ(pic.at(x, y), 0x80) << x << "," << y;
    EXPECT_EQ(pic.ChangedSince(before), (Pixels{{2, 1}, {1, 2}, {2, 2}, {3, 2}, {2, 3}}));
    EXPECT_TRUE(pic.CanaryIntact());
}

TEST(AddCross, Pixelss)
{
    struct Case {
        const char* name;
        bool topDown;
        // With the top-down table, anchor (3, 1) is picture row 3, so the arms one entry before
        // and after it are picture rows 4 and 2.
        int x, y;       // anchor in table coordinates
        Pixels pixels;  // in picture coordinates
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
        // The expected sum isn't clamped, so the pattern must be at most 235 at these pixels for
        // the check to hold. The bar tests below depend on the same kind of headroom.
        for (const auto& [x, y] : c.pixels)
            EXPECT_EQ(pic.at(x, y), Pattern(x, y) + 20) << x << "," << y;
        EXPECT_TRUE(pic.CanaryIntact());
    }
}

TEST(AddVBar4, Pixelss)
{
    struct Case {
        const char* name;
        int x, y1, y2;
        Pixels pixels;
    };
    // Builds the expected footprint with both end rows included: bar(5, 3, 6) holds columns 5 to 8
    // of rows 3 to 6, 16 pixels. It would be empty for y1 > y2, which matches the last case's {}.
    const auto bar = [](int x, int y1, int y2) {
        Pixels f;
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
        // Comparing whole sets catches missing pixels as well as stray ones, which works because
        // adding 8 to an unsaturated pixel always changes it.
        EXPECT_EQ(pic.ChangedSince(before), c.pixels);
        for (const auto& [x, y] : c.pixels)
            EXPECT_EQ(pic.at(x, y), Pattern(x, y) + 8) << x << "," << y;
        EXPECT_TRUE(pic.CanaryIntact());
    }
}

TEST(AddVBar4, SaturatesAndIgnoresHighBits)
{
    Picture pic(12, 9, 3, 100);
    pic.at(6, 4) = 250;
    pic.at(8, 6) = 255;
    // The bar covers columns 5 to 8 of rows 3 to 6 and adds 8, the low byte. The two preset pixels
    // saturate, 100 becomes 108, and the neighbours just left, right and above keep 100.
    raster::AddVBar4(pic.rows(), 5, 3, 6, 0x0108);
    EXPECT_EQ(pic.at(6, 4), 255);
    EXPECT_EQ(pic.at(8, 6), 255);
    EXPECT_EQ(pic.at(5, 3), 108);
    EXPECT_EQ(pic.at(4, 3), 100);
    EXPECT_EQ(pic.at(9, 6), 100);
    EXPECT_EQ(pic.at(5, 7), 100);
    EXPECT_TRUE(pic.CanaryIntact());
}

TEST(AddVBar4, LooksUpEveryRow)
{
    // Entries 1 to 4 of this table are picture rows 5, 0, 3 and 6.
    Picture pic(8, 7);
    FillPattern(pic);
    // The table's rows aren't evenly spaced, so stepping by a fixed stride from the first row
    // would miss the expected ones. Each entry from 1 to 4 has to be read for itself.
    const auto table = ScrambledRows(pic, {2, 5, 0, 3, 6, 1, 4});
    const auto before = pic.Pixels();
    raster::AddVBar4(table.data(), 2, 1, 4, 30);
    Pixels expected;
    for (int row : {5, 0, 3, 6})
        for (int x = 2; x < 6; ++x)
            expected.insert({x, row});
    EXPECT_EQ(pic.ChangedSince(before), expected);
    for (const auto& [x, y] : expected)
        EXPECT_EQ(pic.at(x, y), Pattern(x, y) + 30) << x << "," << y;
    EXPECT_TRUE(pic.CanaryIntact());
}

}  // namespace
