// Clearing the picture outside a sweep: every pixel 0, the grid over it, and
// nothing written outside the 600 x 400 picture.

#include <gtest/gtest.h>

#include <cstdint>
#include <random>

#include "app/sweep/sweep.h"
#include "support/grid.h"
#include "tests/raster/picture.h"

namespace {

using rastertest::Picture;
using test_support::OnGrid;

// Seeded random pictures, a saturated one and one in the grid's colour: each
// becomes the grid alone, and the bytes around the picture stay as they were.
TEST(ClearPictureTest, LeavesTheGridAloneWhateverThePictureHeld)
{
    std::mt19937 random(22);
    for (int round = 0; round < 6; ++round) {
        Picture pic(sweep::kPictureWidth, sweep::kPictureHeight, 8, 0);
        for (int y = 0; y < sweep::kPictureHeight; ++y)
            for (int x = 0; x < sweep::kPictureWidth; ++x)
                pic.at(x, y) = round == 0   ? 255
                               : round == 1 ? 1
                                            : static_cast<std::uint8_t>(random() & 0xFFu);
        sweep::ClearPicture(pic.rows());
        for (int y = 0; y < sweep::kPictureHeight; ++y)
            for (int x = 0; x < sweep::kPictureWidth; ++x)
                ASSERT_EQ(pic.at(x, y), OnGrid(x, y) ? 1 : 0)
                    << "round " << round << " (" << x << ", " << y << ")";
        EXPECT_TRUE(pic.CanaryIntact()) << "round " << round;
    }
}

}  // namespace
