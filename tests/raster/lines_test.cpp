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

TEST(DrawGrid, EmptyOrNegativeSizesDrawNothing)
{
    const std::pair<int, int> sizes[] = {{0, 5}, {5, 0}, {-1, 5}, {5, -1}, {0, 0}};
    for (auto [height, width] : sizes) {
        Picture pic(6, 6, 3, kFill);
        raster::DrawGrid(pic.rows(), height, width, 3, 3, 1);
        ExpectExactly(pic, {}, 1);
    }
}

// Model: the accumulation written directly in float arithmetic, the half added in
// double. Exhaustive over small sizes and every count up to the size.
std::vector<int> ModelPositions(int size, int count)
{
    std::vector<int> positions;
    const float step = static_cast<float>(double(size - 1) / double(count - 1));
    for (float a = 0.0f; static_cast<double>(size) > a; a += step) {
        const int p = static_cast<int>(static_cast<double>(a) + 0.5);
        if (positions.empty() || positions.back() != p)
            positions.push_back(p);
    }
    return positions;
}

TEST(DrawGrid, MatchesFloatAccumulationForSmallGrids)
{
    for (int size = 2; size <= 48; ++size)
        for (int count = 2; count <= size; ++count) {
            const std::vector<int> positions = ModelPositions(size, count);
            ASSERT_LT(positions.back(), size);
            Picture rowsOnly(3, size, 2, kFill);
            raster::DrawGrid(rowsOnly.rows(), size, 3, 0, count, 7);
            ExpectExactly(rowsOnly, Grid(3, size, positions, {}), 7);
            Picture columnsOnly(size, 3, 2, kFill);
            raster::DrawGrid(columnsOnly.rows(), 3, size, count, 0, 7);
            ExpectExactly(columnsOnly, Grid(size, 3, {}, positions), 7);
            if (testing::Test::HasFatalFailure())
                FAIL() << "size " << size << ", count " << count;
        }
}

}  // namespace
