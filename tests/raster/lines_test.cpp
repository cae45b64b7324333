// HLine, VLine and DrawGrid: pixel-exact results, footprints, and the grid's
// single-precision positions.

#include <gtest/gtest.h>

#include <cctype>
#include <cstdint>
#include <limits>
#include <ostream>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "picture.h"
#include "support/case_name.h"
#include "raster/raster.h"

namespace {

using rastertest::Picture;
using Pixels = std::set<std::pair<int, int>>;

constexpr std::uint8_t kFill = 200;

// Every pixel in `expected` holds `value`, every other pixel still holds kFill,
// and nothing outside the picture changed.
void ExpectExactly(const Picture& pic, const Pixels& expected, std::uint8_t value)
{
    for (int y = 0; y < pic.height(); ++y)
        for (int x = 0; x < pic.width(); ++x) {
            const std::uint8_t want = expected.count({x, y}) ? value : kFill;
            ASSERT_EQ(pic.at(x, y), want) << "pixel (" << x << ", " << y << ")";
        }
    EXPECT_TRUE(pic.CanaryIntact());
}

Pixels Row(int y, int x0, int x1)
{
    Pixels p;
    for (int x = x0; x <= x1; ++x)
        p.insert({x, y});
    return p;
}

Pixels Column(int x, int y0, int y1)
{
    Pixels p;
    for (int y = y0; y <= y1; ++y)
        p.insert({x, y});
    return p;
}

// ---------------------------------------------------------------- HLine, VLine

struct LineCase {
    const char* name;
    int a, at, b;  // HLine: x1, y, x2. VLine: y1, x, y2 (ends a and b, fixed coordinate at).
    std::uint16_t colour;
    int lo, hi;  // expected covered range along the line
    std::uint8_t written;
};

// Names the case in test listings.
void PrintTo(const LineCase& c, std::ostream* os)
{
    *os << c.name;
}

const LineCase kLineCases[] = {
    {"single pixel", 4, 3, 4, 7, 4, 4, 7},
    {"left to right", 2, 1, 9, 1, 2, 9, 1},
    {"right to left", 9, 1, 2, 1, 2, 9, 1},
    {"whole extent", 0, 0, 11, 33, 0, 11, 33},
    {"whole extent reversed", 11, 5, 0, 33, 0, 11, 33},
    {"top edge", 3, 5, 7, 9, 3, 7, 9},
    {"only the low byte of the colour", 1, 2, 3, 0x0105, 1, 3, 5},
    {"colour 0 overwrites", 5, 2, 6, 0x0100, 5, 6, 0},
    {"colour 255", 0, 4, 1, 0xFFFF, 0, 1, 255},
};

class HLineTest : public testing::TestWithParam<LineCase> {};
class VLineTest : public testing::TestWithParam<LineCase> {};

TEST_P(HLineTest, WritesColourOverInclusiveRange)
{
    const LineCase& c = GetParam();
    Picture pic(12, 6, 3, kFill);
    raster::HLine(pic.rows(), c.a, c.at, c.b, c.colour);
    ExpectExactly(pic, Row(c.at, c.lo, c.hi), c.written);
}

TEST_P(VLineTest, WritesColourOverInclusiveRange)
{
    const LineCase& c = GetParam();
    Picture pic(6, 12, 3, kFill);
    raster::VLine(pic.rows(), c.at, c.a, c.b, c.colour);
    ExpectExactly(pic, Column(c.at, c.lo, c.hi), c.written);
}

// Entry 0 at the highest address: table row k is picture row height - 1 - k, and
// the line still runs over table rows lo .. hi.
TEST_P(VLineTest, NegativeStrideRunsUpInTableOrder)
{
    const LineCase& c = GetParam();
    Picture pic(6, 12, 3, kFill);
    raster::VLine(pic.rowsTopDown(), c.at, c.a, c.b, c.colour);
    ExpectExactly(pic, Column(c.at, pic.height() - 1 - c.hi, pic.height() - 1 - c.lo), c.written);
}

INSTANTIATE_TEST_SUITE_P(Cases, HLineTest, testing::ValuesIn(kLineCases), test_support::CaseName());
INSTANTIATE_TEST_SUITE_P(Cases, VLineTest, testing::ValuesIn(kLineCases), test_support::CaseName());

TEST(VLine, OnePixelNeedsOnlyOneTableEntry)
{
    Picture pic(4, 1, 3, kFill);
    raster::VLine(pic.rows(), 2, 0, 0, 9);
    ExpectExactly(pic, {{2, 0}}, 9);
}

TEST(HLine, FlatPictureRowEndsStayInTheirRow)
{
    Picture pic(8, 3, 0, kFill);
    raster::HLine(pic.rows(), 7, 1, 0, 4);
    ExpectExactly(pic, Row(1, 0, 7), 4);
}

// ---------------------------------------------------------------- DrawGrid

Pixels Grid(int width, int height, const std::vector<int>& rowsDrawn, const std::vector<int>& columnsDrawn)
{
    Pixels p;
    for (int y : rowsDrawn)
        p.merge(Row(y, 0, width - 1));
    for (int x : columnsDrawn)
        p.merge(Column(x, 0, height - 1));
    return p;
}

std::vector<int> Range(int from, int to)
{
    std::vector<int> v;
    for (int i = from; i <= to; ++i)
        v.push_back(i);
    return v;
}

TEST(DrawGrid, ApplicationGridPositions)
{
    Picture pic(600, 400, 3, kFill);
    raster::DrawGrid(pic.rows(), 400, 600, 15, 9, 1);
    const std::vector<int> rowsDrawn{0, 50, 100, 150, 200, 249, 299, 349, 399};
    const std::vector<int> columnsDrawn{0,   43,  86,  128, 171, 214, 257, 299,
                                        342, 385, 428, 471, 513, 556, 599};
    ExpectExactly(pic, Grid(600, 400, rowsDrawn, columnsDrawn), 1);
    EXPECT_EQ(pic.at(300, 10), kFill) << "column 300 lies just past the accumulated 299.49997";
    EXPECT_EQ(pic.at(299, 10), 1);
    EXPECT_EQ(raster::GridLinePositions(400, 9),
              std::vector<std::int32_t>(rowsDrawn.begin(), rowsDrawn.end()));
    EXPECT_EQ(raster::GridLinePositions(600, 15),
              std::vector<std::int32_t>(columnsDrawn.begin(), columnsDrawn.end()));
}

struct GridCase {
    const char* name;
    int width, height, vcount, hcount;
    std::vector<int> rowsDrawn, columnsDrawn;
};

// Names the case in test listings.
void PrintTo(const GridCase& c, std::ostream* os)
{
    *os << c.name;
}

const std::vector<GridCase>& GridCases()
{
    static const std::vector<GridCase> cases{
        {"counts of two draw the outer lines", 9, 7, 2, 2, {0, 6}, {0, 8}},
        {"counts of two on a wide strip", 31, 2, 2, 2, {0, 1}, {0, 30}},
        {"step exactly one covers everything", 10, 6, 10, 6, Range(0, 5), Range(0, 9)},
        {"count one draws no vertical line", 8, 5, 1, 2, {0, 4}, {}},
        {"count one draws no horizontal line", 8, 5, 3, 1, {}, {0, 4, 7}},
        {"counts zero and negative draw nothing", 8, 5, 0, -3, {}, {}},
        {"most negative count draws nothing", 8, 5, std::numeric_limits<std::int32_t>::min(), 0, {}, {}},
        // step 0.5: the accumulator passes 2.5, whose position 3 equals the size.
        {"position equal to the size is skipped", 4, 3, 2, 5, {0, 1, 2}, {0, 3}},
        // step 0 on a one-pixel extent: one line, and the walk ends.
        {"single row with step zero", 5, 1, 2, 2, {0}, {0, 4}},
        {"single column with step zero", 1, 5, 3, 2, {0, 4}, {0}},
        // Steps far below one unit in the last place: the accumulator stalls near 0.
        {"huge counts",
         7,
         6,
         std::numeric_limits<std::int32_t>::max(),
         std::numeric_limits<std::int32_t>::max(),
         {0},
         {0}},
        {"counts larger than the size", 5, 4, 40, 13, Range(0, 3), Range(0, 4)},
    };
    return cases;
}

class DrawGridTest : public testing::TestWithParam<GridCase> {};

TEST_P(DrawGridTest, DrawsExactlyTheseLines)
{
    const GridCase& c = GetParam();
    Picture pic(c.width, c.height, 3, kFill);
    raster::DrawGrid(pic.rows(), c.height, c.width, c.vcount, c.hcount, 0x0242);
    ExpectExactly(pic, Grid(c.width, c.height, c.rowsDrawn, c.columnsDrawn), 0x42);
}

INSTANTIATE_TEST_SUITE_P(Cases, DrawGridTest, testing::ValuesIn(GridCases()), test_support::CaseName());

// The positions listed for each direction are the lines DrawGrid draws there.
TEST_P(DrawGridTest, PositionsListTheLinesItDraws)
{
    const GridCase& c = GetParam();
    const std::vector<std::int32_t> rows = raster::GridLinePositions(c.height, c.hcount);
    const std::vector<std::int32_t> columns = raster::GridLinePositions(c.width, c.vcount);
    EXPECT_EQ(std::vector<int>(rows.begin(), rows.end()), c.rowsDrawn);
    EXPECT_EQ(std::vector<int>(columns.begin(), columns.end()), c.columnsDrawn);
}

TEST(DrawGrid, EmptyOrNegativeSizesDrawNothing)
{
    const std::pair<int, int> sizes[] = {{0, 5}, {5, 0}, {-1, 5}, {5, -1}, {0, 0}};
    for (auto [height, width] : sizes) {
        Picture pic(6, 6, 3, kFill);
        raster::DrawGrid(pic.rows(), height, width, 3, 3, 1);
        ExpectExactly(pic, {}, 1);
    }
}

// Positions along one extent, worked out by hand: the step (size - 1) / (count - 1)
// rounded to float, the accumulator's float values, each plus one half truncated.
// Where the exact multiple of the step would end in .5, the float accumulator
// lies a little below it and the line goes one lower than exact arithmetic says.
struct ExtentCase {
    const char* name;
    int size, count;
    std::vector<int> positions;
};

void PrintTo(const ExtentCase& c, std::ostream* os)
{
    *os << c.name;
}

const std::vector<ExtentCase>& ExtentCases()
{
    static const std::vector<ExtentCase> cases{
        // Steps that float holds exactly.
        {"size 5 count 3, step 2", 5, 3, {0, 2, 4}},
        {"size 8 count 3, step 3.5 rounds half up", 8, 3, {0, 4, 7}},
        {"size 12 count 5, step 2.75", 12, 5, {0, 3, 6, 8, 11}},
        {"size 33 count 9, step 4", 33, 9, {0, 4, 8, 12, 16, 20, 24, 28, 32}},
        {"size 48 count 2, step 47", 48, 2, {0, 47}},
        {"size 9 count 9, step 1", 9, 9, {0, 1, 2, 3, 4, 5, 6, 7, 8}},
        // step 1.3333334f: 1.3333334, 2.6666667, 4, 5.3333335, 6.666667, 8.
        {"size 9 count 7, thirds", 9, 7, {0, 1, 3, 4, 5, 7, 8}},
        // step 1.0714285f: the eighth value is 7.499999, not 7.5, so line 7, not 8;
        // the last is 14.999997.
        {"size 16 count 15, below a half", 16, 15, {0, 1, 2, 3, 4, 5, 6, 7, 9, 10, 11, 12, 13, 14, 15}},
        // step 1.3571428f: the eighth value is 9.499999: line 9, not 10.
        {"size 20 count 15, below a half", 20, 15, {0, 1, 3, 4, 5, 7, 8, 9, 11, 12, 14, 15, 16, 18, 19}},
        // step 2.0833333f: the seventh value is 12.499999: line 12, not 13; the
        // last, 25.000002, still lies inside.
        {"size 26 count 13, below a half", 26, 13, {0, 2, 4, 6, 8, 10, 12, 15, 17, 19, 21, 23, 25}},
    };
    return cases;
}

class GridExtent : public testing::TestWithParam<ExtentCase> {};

// The same positions serve the horizontal lines (as rows) and the vertical ones
// (as columns).
TEST_P(GridExtent, LinesLieAtTheHandWorkedPositions)
{
    const ExtentCase& c = GetParam();
    Picture rowsOnly(3, c.size, 2, kFill);
    raster::DrawGrid(rowsOnly.rows(), c.size, 3, 0, c.count, 7);
    ExpectExactly(rowsOnly, Grid(3, c.size, c.positions, {}), 7);
    Picture columnsOnly(c.size, 3, 2, kFill);
    raster::DrawGrid(columnsOnly.rows(), 3, c.size, c.count, 0, 7);
    ExpectExactly(columnsOnly, Grid(c.size, 3, {}, c.positions), 7);
    const std::vector<std::int32_t> listed = raster::GridLinePositions(c.size, c.count);
    EXPECT_EQ(std::vector<int>(listed.begin(), listed.end()), c.positions);
}

INSTANTIATE_TEST_SUITE_P(Cases, GridExtent, testing::ValuesIn(ExtentCases()), test_support::CaseName());

}  // namespace
