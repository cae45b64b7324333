// AddDots2x2 against its definition, one AddDot2x2 per block in column order, on
// seeded random pictures with runs of rows that repeat, step by one and jump.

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

const std::vector<RunCase>& RunCases()
{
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
