// A sweep's columns in AVX2 lanes against one at a time: the same bits for
// fractions 0, 1 and between, sweeps of 2 to many samples, and windows that
// hold NaN, infinities, the largest doubles and -0.

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <limits>
#include <random>
#include <vector>

#include "app/trigger/event_sweep.h"

namespace {

using trigger::ColumnPath;
using trigger::Columns;
using trigger::kSweepColumns;

// The column offsets are computed for fraction 0 and ColumnValues receives phi separately, so one
// table per sweep length serves every fraction tried.
std::array<double, kSweepColumns> Positions(std::int64_t samples)
{
    std::array<double, kSweepColumns> positions{};
    for (std::int32_t j = 0; j < static_cast<std::int32_t>(kSweepColumns); ++j)
        positions[static_cast<std::size_t>(j)] = trigger::ColumnOffset(0.0, j, samples);
    return positions;
}

TEST(ColumnPaths, LanesGiveTheBitsOfOneColumnAtATime)
{
    constexpr double kInf = std::numeric_limits<double>::infinity();
    const std::vector<double> specials{std::numeric_limits<double>::quiet_NaN(),
                                       kInf,
                                       -kInf,
                                       std::numeric_limits<double>::max(),
                                       -std::numeric_limits<double>::max(),
                                       -0.0,
                                       0.0,
                                       std::numeric_limits<double>::denorm_min(),
                                       1.0,
                                       -1.0};
    // The fixed seed makes the engine repeat the same sequence, so a failing round can be reached
    // again.
    std::mt19937_64 random(20261218);
    std::uniform_real_distribution<double> value(-2.0, 2.0);
    // The lengths run from far fewer samples than columns, through 599 to 601 around the 600
    // columns, to many samples per column.
    for (const std::int64_t samples : {2, 3, 7, 599, 600, 601, 1200, 4099, 100000}) {
        const auto positions = Positions(samples);
        // With phi 1 the last column sits at offset N, one past the sweep's own samples 0 to N -
        // 1, so the window has to reach beyond N values.
        std::vector<double> window(static_cast<std::size_t>(samples) + 2);
        for (int round = 0; round < 40; ++round) {
            // About one value in eight is a special, so special and ordinary values often stand
            // side by side in an interpolation.
            for (double& v : window)
                v = random() % 8 == 0 ? specials[random() % specials.size()] : value(random);
            double phi = std::uniform_real_distribution<double>(0.0, 1.0)(random);
            // Random draws would hardly ever hit the ends of the range, so the first rounds set
            // them by hand.
            if (round == 0)
                phi = 0.0;
            if (round == 1)
                phi = 1.0;
            // Adding N - 1 to the largest double below 1 rounds up to N, so the last column may
            // land on a whole sample although phi is below 1.
            if (round == 2)
                phi = std::nextafter(1.0, 0.0);
            Columns one{};
            Columns lanes{};
            trigger::ColumnValues(phi, positions, window, one, ColumnPath::OneByOne);
            trigger::ColumnValues(phi, positions, window, lanes, ColumnPath::Lanes);
            // The bits are compared because == would reject two equal NaNs and accept -0 for 0.
            for (std::size_t j = 0; j < kSweepColumns; ++j)
                ASSERT_EQ(std::bit_cast<std::uint64_t>(lanes[j]), std::bit_cast<std::uint64_t>(one[j]))
                    << "N " << samples << ", phi " << phi << ", column " << j;
        }
    }
}

}  // namespace
