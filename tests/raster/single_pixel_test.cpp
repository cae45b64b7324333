// The single-pixel operations: each reads and writes one byte, found through
// entry y of the table plus x.

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <functional>
#include <set>
#include <utility>
#include <vector>

#include "picture.h"
#include "raster/raster.h"

namespace {

using rastertest::FillPattern;
using rastertest::Picture;
using rastertest::ScrambledRows;
using Footprint = std::set<std::pair<int, int>>;
using PixelOp = std::function<void(raster::RowTable, int, int)>;

// Reversing makes the index and the result differ for every value, so a map that returned its
// input would fail. For example, 77 gives 178.
const std::array<std::uint8_t, 256> kReversed = [] {
    std::array<std::uint8_t, 256> t{};
    for (int p = 0; p < 256; ++p)
        t[p] = static_cast<std::uint8_t>(255 - p);
    return t;
}();

// Defined ahead of the case list, like the reversed table, because the cases keep references to
// both.
const std::array<std::uint8_t, 256> kIdentity = [] {
    std::array<std::uint8_t, 256> t{};
    for (int p = 0; p < 256; ++p)
        t[p] = static_cast<std::uint8_t>(p);
    return t;
}();

// Keeps all 16 bits and passes them on, so cutting to the low byte is left to the routine: 0x0110
// on 100 must give 116.
PixelOp Add(std::uint16_t v)
{
    return [v](raster::RowTable r, int x, int y) { raster::AddPixel(r, x, y, v); };
}
// Stops at 255 instead of wrapping to 0.
PixelOp Inc()
{
    return [](raster::RowTable r, int x, int y) { raster::IncPixel(r, x, y); };
}
PixelOp Dec()
{
    return [](raster::RowTable r, int x, int y) { raster::DecPixel(r, x, y); };
}
// Stops at 0: 30 from 20 gives 0, not 246.
PixelOp Sub(std::uint16_t v)
{
    return [v](raster::RowTable r, int x, int y) { raster::SubPixel(r, x, y, v); };
}
PixelOp Xor(std::uint16_t v)
{
    return [v](raster::RowTable r, int x, int y) { raster::XorPixel(r, x, y, v); };
}
// Negates modulo 256, so 200 becomes 56, while 0 and 128 stay as they are.
PixelOp Neg()
{
    return [](raster::RowTable r, int x, int y) { raster::NegPixel(r, x, y); };
}
// Captures the table by reference, so it must outlive the operation; the two tables used here live
// as long as the program.
PixelOp Map(const std::array<std::uint8_t, 256>& t)
{
    return [&t](raster::RowTable r, int x, int y) { raster::MapPixel(r, x, y, t.data()); };
}
// The low byte of the argument is a floor under the halved value: with 10, 21 gives 10, and 15
// gives 7, which is raised to 10.
PixelOp Halve(std::uint16_t v)
{
    return [v](raster::RowTable r, int x, int y) { raster::HalvePixel(r, x, y, v); };
}
// The low byte is a cap on the doubled value, applied before it is cut to a byte: with 255, 128
// gives 256 and so 255, not 0.
PixelOp Double(std::uint16_t v)
{
    return [v](raster::RowTable r, int x, int y) { raster::DoublePixel(r, x, y, v); };
}

// Holding the operation as a function with its argument already bound lets one loop run routines
// that take different parameters.
struct PixelCase {
    const char* name;
    PixelOp op;
    std::uint8_t before;
    std::uint8_t after;
};

const PixelCase kPixelCases[] = {
    {"add low byte only", Add(0x0110), 100, 116},
    {"add saturates", Add(16), 250, 255},
    {"add 255 to 1", Add(255), 1, 255},
    {"add 0", Add(0x0200), 37, 37},
    {"add exactly to 255", Add(55), 200, 255},
    {"inc 254", Inc(), 254, 255},
    {"inc 255 stays", Inc(), 255, 255},
    {"inc 0", Inc(), 0, 1},
    {"dec 1", Dec(), 1, 0},
    {"dec 0 stays", Dec(), 0, 0},
    {"dec 255", Dec(), 255, 254},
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

// Every case at the four corners and the middle of a picture with a canary frame:
// the pixel takes its new value and nothing else changes.
TEST(SinglePixel, ValuesAtCornersAndMiddle)
{
    for (const auto& c : kPixelCases)
        for (auto [x, y] :
             {std::pair{0, 0}, std::pair{4, 0}, std::pair{0, 3}, std::pair{4, 3}, std::pair{3, 2}}) {
            SCOPED_TRACE(testing::Message() << c.name << " at (" << x << ", " << y << ")");
            // A new picture for each position, so no case sees what an earlier one left.
            Picture pic(5, 4);
            FillPattern(pic);
            pic.at(x, y) = c.before;
            // Taken after the start value is set, so that this store does not count as a change.
            const auto before = pic.Pixels();
            c.op(pic.rows(), x, y);
            EXPECT_EQ(pic.at(x, y), c.after);
            const auto changed = pic.ChangedSince(before);
            // No change is right for cases such as 255 staying 255. The extra parentheses keep the
            // comma in the braces from splitting the macro's arguments.
            EXPECT_TRUE((changed.empty() || changed == Footprint{{x, y}}));
            EXPECT_TRUE(pic.CanaryIntact());
        }
}

TEST(SinglePixel, FindsEntryYOfATableInAnyOrder)
{
    // Entry 1 of this table is picture row 3, at the corner of the picture.
    Picture pic(4, 4);
    // The entries are not evenly spaced, so an address worked out from the first entry and a fixed
    // stride would miss the row.
    const auto table = ScrambledRows(pic, {2, 3, 0, 1});
    for (const auto& c : kPixelCases) {
        SCOPED_TRACE(c.name);
        // The picture is shared by all cases here, so it is refilled before each one.
        FillPattern(pic);
        pic.at(3, 3) = c.before;
        const auto before = pic.Pixels();
        // The table is asked for (3, 1), which must land on picture pixel (3, 3).
        c.op(table.data(), 3, 1);
        EXPECT_EQ(pic.at(3, 3), c.after);
        const auto changed = pic.ChangedSince(before);
        EXPECT_TRUE((changed.empty() || changed == Footprint{{3, 3}}));
        EXPECT_TRUE(pic.CanaryIntact());
    }
}

// The 256 pixels hold each byte value once. A signed read would turn the values from 128 up
// negative: 243 would come back as -13.
TEST(SinglePixel, GetPixelReturnsEveryValueWithoutSignAndWritesNothing)
{
    Picture pic(16, 16, 3);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x)
            pic.at(x, y) = static_cast<std::uint8_t>(y * 16 + x);
    const std::vector<std::uint8_t> before = pic.Pixels();
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x)
            ASSERT_EQ(raster::GetPixel(pic.rows(), x, y), y * 16 + x);
    // Entry 0 of the top-down table is picture row 15, so the value read is 243.
    EXPECT_EQ(raster::GetPixel(pic.rowsTopDown(), 3, 0), 15 * 16 + 3);
    EXPECT_EQ(pic.ChangedSince(before), Footprint{});
    EXPECT_TRUE(pic.CanaryIntact());
}

}  // namespace
