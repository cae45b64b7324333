// AddDots2x2 against its definition, one AddDot2x2 per block in column order, on
// seeded random pictures with runs of rows that repeat, step by one and jump,
// and runs that stay close together.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <vector>

#include "picture.h"
#include "raster/raster.h"

namespace {

using rastertest::Picture;

struct RunCase {
    const char* name;
    int width, height;
    int x;                         // first block's column
    std::vector<std::int32_t> ys;  // empty: a random run of `length` rows
    int length;
    std::uint16_t value;
    bool topDown;  // negative stride
};

// A run of `length` rows that stays within `apart` rows of `bottom`: row k is
// bottom + (k * 7) % (apart + 1), with the first block at the bottom and one
// (the 31st, where there is one) at bottom + apart.
std::vector<std::int32_t> Within(int length, int bottom, int apart)
{
    std::vector<std::int32_t> ys(static_cast<std::size_t>(length));
    for (int k = 0; k < length; ++k)
        ys[static_cast<std::size_t>(k)] = bottom + (k * 7) % (apart + 1);
    if (length > 30)
        ys[30] = bottom + apart;
    ys[0] = bottom;
    return ys;
}

const std::vector<RunCase>& RunCases()
{
    // The runs are worked in groups of up to 63 blocks, a group row by row when
    // its rows lie at most 96 apart, else block by block: runs that end just
    // before, on and just after the groups' bounds, rows 96 and 97 apart within
    // a group, and groups at the bottom and the top of the picture.
    static const std::vector<RunCase> cases{
        {"no blocks", 6, 4, 1, {}, 0, 8, false},
        {"one block", 6, 4, 2, {1}, 0, 8, false},
        {"same row twice", 6, 4, 0, {2, 2}, 0, 8, false},
        {"rows one apart", 6, 5, 0, {1, 2, 1}, 0, 8, false},
        {"rows far apart", 6, 8, 1, {0, 6, 0}, 0, 8, false},
        {"against the last column and top row", 5, 4, 2, {2, 2}, 0, 8, false},
        {"low byte of the value", 8, 6, 0, {1, 1, 2, 4}, 0, 0x0120, false},
        {"value 255 saturates at once", 8, 6, 0, {3, 3, 4}, 0, 255, false},
        {"value 0 changes nothing", 8, 6, 0, {3, 3, 4}, 0, 0x0100, false},
        {"negative stride", 9, 7, 1, {}, 7, 8, true},
        {"a sweep's run", 600, 400, 1, {}, 598, 8, false},
        {"long run on a small picture", 40, 6, 0, {}, 39, 90, false},
        {"62 blocks close together", 200, 50, 3, Within(62, 10, 5), 0, 8, false},
        {"63 blocks close together", 200, 50, 3, Within(63, 10, 5), 0, 8, false},
        {"64 blocks close together", 200, 50, 3, Within(64, 10, 5), 0, 8, false},
        {"126 blocks close together", 200, 50, 3, Within(126, 10, 5), 0, 8, false},
        {"127 blocks close together", 200, 50, 3, Within(127, 10, 5), 0, 40, false},
        {"rows 96 apart in a group", 100, 120, 0, Within(63, 20, 96), 0, 8, false},
        {"rows 97 apart in a group", 100, 120, 0, Within(63, 20, 97), 0, 8, false},
        {"rows 96 and 97 apart in two groups", 160, 120, 1, Within(126, 20, 96), 0, 8, false},
        {"bottom and top rows in one group", 70, 40, 0, Within(63, 0, 38), 0, 8, false},
        {"a group against the last column", 64, 10, 0, Within(63, 2, 6), 0, 200, false},
        {"a short group against the last column", 64, 10, 50, Within(13, 2, 6), 0, 8, false},
        {"close together, negative stride", 80, 30, 2, Within(70, 5, 9), 0, 8, true},
        {"a sweep's rows close together", 600, 400, 1, Within(598, 95, 9), 0, 8, false},
    };
    return cases;
}

TEST(AddDots2x2, SameAsOneAddDot2x2PerBlock)
{
    std::mt19937 rng(31337);
    std::uniform_int_distribution<int> byte(0, 255);
    for (const RunCase& c : RunCases()) {
        for (int round = 0; round < 5; ++round) {
            std::vector<std::int32_t> ys = c.ys;
            if (ys.empty() && c.length > 0) {
                // A walk: mostly the same row or one away, now and then a jump.
                std::uniform_int_distribution<int> row(0, c.height - 2);
                std::uniform_int_distribution<int> step(-3, 3);
                ys.push_back(row(rng));
                for (int k = 1; k < c.length; ++k) {
                    int next = ys.back() + (byte(rng) < 16 ? row(rng) - ys.back() : step(rng) / 2);
                    next = std::clamp(next, 0, c.height - 2);
                    ys.push_back(next);
                }
            }
            Picture pic(c.width, c.height, 2);
            for (int y = 0; y < c.height; ++y)
                for (int x = 0; x < c.width; ++x)
                    pic.at(x, y) = static_cast<std::uint8_t>(byte(rng) < 64 ? 250 : byte(rng));
            Picture model(c.width, c.height, 2);
            for (int y = 0; y < c.height; ++y)
                for (int x = 0; x < c.width; ++x)
                    model.at(x, y) = pic.at(x, y);

            const raster::RowTable table = c.topDown ? pic.rowsTopDown() : pic.rows();
            const raster::RowTable modelTable = c.topDown ? model.rowsTopDown() : model.rows();
            raster::AddDots2x2(table, ys, c.x, c.value);
            for (std::size_t k = 0; k < ys.size(); ++k)
                raster::AddDot2x2(modelTable, c.x + static_cast<int>(k), ys[k], c.value);

            ASSERT_EQ(pic.Pixels(), model.Pixels()) << c.name << ", round " << round;
            ASSERT_TRUE(pic.CanaryIntact()) << c.name;
        }
    }
}

}  // namespace
