// The row walk behind DrawGrid's vertical lines: both kernels against a plain
// model (write the value into every listed column of every row) on seeded random
// pictures in which some of those pixels already hold the value; and DrawGrid over
// pictures that already hold part of their grid.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <iostream>
#include <random>
#include <string>
#include <vector>

#include "picture.h"
#include "raster/column_set.h"
#include "raster/raster.h"

namespace {

using rastertest::Picture;

// Every pixel is the value or a random byte, about half each: rows that need no
// write, rows that need one, and rows that need several.
void Scatter(Picture& pic, std::mt19937& rng, std::uint8_t value)
{
    std::uniform_int_distribution<int> byte(0, 255);
    for (int y = 0; y < pic.height(); ++y)
        for (int x = 0; x < pic.width(); ++x)
            pic.at(x, y) = (byte(rng) & 1) != 0 ? value : static_cast<std::uint8_t>(byte(rng));
}

// A table's row k (bottom-up, or top-down for a negative stride) as a picture row.
int PictureRow(const Picture& pic, bool topDown, int k)
{
    return topDown ? pic.height() - 1 - k : k;
}

struct KernelCase {
    const char* name;
    int width, height;
    std::vector<std::int32_t> columns;
    bool topDown;  // negative stride
};

const std::vector<KernelCase>& KernelCases()
{
    static const std::vector<KernelCase> cases{
        {"one column, one row", 8, 1, {5}, false},
        {"first three columns, read from their word's start", 8, 4, {0, 1, 2}, false},
        {"columns 3 and the last, read from the word's end", 9, 4, {3, 8}, false},
        {"seven columns, one short of a gather", 13, 5, {0, 2, 4, 6, 8, 10, 12}, false},
        {"eight columns, one gather", 16, 5, {0, 2, 4, 6, 8, 10, 12, 15}, false},
        {"nine columns, a second gather of one", 20, 5, {0, 2, 4, 6, 8, 10, 12, 14, 19}, false},
        {"seventeen columns, a second wide gather of one",
         40,
         3,
         {0, 1, 2, 3, 5, 7, 9, 11, 13, 15, 17, 19, 21, 23, 25, 27, 39},
         false},
        {"repeated columns", 10, 6, {4, 4, 9, 0, 9}, false},
        {"negative stride", 12, 7, {0, 5, 11}, true},
        {"the application's columns",
         600,
         40,
         {0, 43, 86, 128, 171, 214, 257, 299, 342, 385, 428, 471, 513, 556, 599},
         false},
    };
    return cases;
}

// Both kernels, every case, each on several random pictures: the pixels of the
// listed columns end at the value, every other pixel keeps what it held, and no
// byte outside the picture changes.
TEST(SetColumns, KernelsMatchWritingEveryListedPixel)
{
    struct Kernel {
        const char* name;
        raster::detail::ColumnSetKernel run;
        bool runsHere;
    };
    std::vector<Kernel> kernels{{"scalar", &raster::detail::SetColumnsScalar, true}};
#if defined(VARNELLO_GATHER_COLUMNS)
    kernels.push_back({"gather", &raster::detail::SetColumnsGather, __builtin_cpu_supports("avx2") != 0});
    kernels.push_back(
        {"gather16", &raster::detail::SetColumnsGather16, __builtin_cpu_supports("avx512f") != 0});
#endif
    kernels.push_back({"chosen", &raster::detail::SetColumns, true});

    std::mt19937 rng(4513);
    for (const Kernel& kernel : kernels) {
        if (!kernel.runsHere) {
            std::cout << "[ SKIPPED  ] " << kernel.name << ": this processor lacks its instructions\n";
            continue;
        }
        for (const KernelCase& c : KernelCases()) {
            for (int round = 0; round < 4; ++round) {
                const std::uint8_t value = round == 3 ? 0 : 0x5A;
                Picture pic(c.width, c.height, 4);
                Scatter(pic, rng, value);
                const std::vector<std::uint8_t> before = pic.Pixels();

                const raster::RowTable table = c.topDown ? pic.rowsTopDown() : pic.rows();
                const std::ptrdiff_t stride = c.height > 1 ? table[1] - table[0] : 0;
                kernel.run(table[0], stride, c.height, c.width, c.columns.data(), c.columns.size(), value);

                for (int k = 0; k < c.height; ++k) {
                    const int y = PictureRow(pic, c.topDown, k);
                    for (int x = 0; x < c.width; ++x) {
                        const bool listed =
                            std::find(c.columns.begin(), c.columns.end(), x) != c.columns.end();
                        const std::uint8_t want =
                            listed ? value : before[static_cast<std::size_t>(y) * c.width + x];
                        ASSERT_EQ(pic.at(x, y), want) << kernel.name << ", " << c.name << ", round " << round
                                                      << ": (" << x << ", " << y << ")";
                    }
                }
                ASSERT_TRUE(pic.CanaryIntact()) << kernel.name << ", " << c.name;
            }
        }
    }
}

// Every second position from 0 to last.
std::vector<int> Evens(int last)
{
    std::vector<int> v;
    for (int i = 0; i <= last; i += 2)
        v.push_back(i);
    return v;
}

// DrawGrid over pictures that already hold some of the grid's pixels, as they do
// from the second sweep on: the result is the grid written whole over the old
// picture, whatever part of it was there. The lines' positions are worked out by
// hand (lines_test.cpp checks how they are found).
TEST(DrawGrid, OverAPartlyDrawnGridEqualsWritingItWhole)
{
    struct Case {
        const char* name;
        int width, height, vcount, hcount;
        std::vector<int> rowsDrawn, columnsDrawn;
    } const cases[] = {
        {"the application's grid",
         600,
         400,
         15,
         9,
         {0, 50, 100, 150, 200, 249, 299, 349, 399},
         {0, 43, 86, 128, 171, 214, 257, 299, 342, 385, 428, 471, 513, 556, 599}},
        {"narrower than a gathered word group", 7, 9, 4, 3, {0, 4, 8}, {0, 2, 4, 6}},
        {"every column a line", 12, 5, 12, 2, {0, 4}, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}},
        // 100 columns, step 2: more than one row walk takes.
        {"more columns than a row walk takes", 199, 6, 100, 2, {0, 5}, Evens(198)},
    };
    std::mt19937 rng(9090);
    for (const Case& c : cases) {
        Picture model(c.width, c.height, 3);
        Scatter(model, rng, 1);
        Picture pic(c.width, c.height, 3);
        for (int y = 0; y < c.height; ++y)
            for (int x = 0; x < c.width; ++x)
                pic.at(x, y) = model.at(x, y);

        // The model: every line written with HLine and VLine.
        for (const int row : c.rowsDrawn)
            raster::HLine(model.rows(), 0, row, c.width - 1, 1);
        for (const int column : c.columnsDrawn)
            raster::VLine(model.rows(), column, 0, c.height - 1, 1);

        raster::DrawGrid(pic.rows(), c.height, c.width, c.vcount, c.hcount, 0x0301);
        EXPECT_EQ(pic.Pixels(), model.Pixels()) << c.name;
        EXPECT_TRUE(pic.CanaryIntact()) << c.name;
        // Drawn again over itself, nothing changes.
        raster::DrawGrid(pic.rows(), c.height, c.width, c.vcount, c.hcount, 1);
        EXPECT_EQ(pic.Pixels(), model.Pixels()) << c.name << ", drawn twice";
    }
}

}  // namespace
