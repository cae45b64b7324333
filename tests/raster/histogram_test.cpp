/*
 * Tests histogram updates that treat a picture as one continuous run of byte counters, where each
 * key selects the byte at x + key and the counter stops at 0 or 255. Apply turns an Op into the
 * matching raster call, so the case tables and the random test can share one path, and Counter
 * converts an offset in the run to a pixel. Fixed cases check saturation, key selection, key width
 * and the use of table entry 0 alone. The last test then carries one picture through many random
 * rounds beside a plain array that models it.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <random>
#include <set>
#include <utility>
#include <vector>

#include "raster/raster.h"
#include "tests/raster/picture.h"

namespace {

using rastertest::Picture;

// The four counters differ only in their operation; the tables name it.
enum class Op { Inc, Dec, Add, Sub };

// The count is passed on as given, not taken from keys.size(), so a case can use fewer keys than
// it lists, or a zero or negative count. A positive n must not exceed keys.size(). Inc and Dec
// ignore value.
void Apply(Op op, raster::RowTable rows, const std::vector<std::uint16_t>& keys, int x, int n,
           std::uint16_t value)
{
    switch (op) {
    case Op::Inc:
        raster::HistInc(rows, keys.data(), x, n);
        break;
    case Op::Dec:
        raster::HistDec(rows, keys.data(), x, n);
        break;
    case Op::Add:
        raster::HistAdd(rows, keys.data(), x, n, value);
        break;
    case Op::Sub:
        raster::HistSub(rows, keys.data(), x, n, value);
        break;
    }
}

// An 8 x 4 picture with margin 0: one run of 32 counters, guarded by canary rows.
constexpr int kWidth = 8, kHeight = 4, kRun = kWidth * kHeight;

// Valid for offsets 0 to 31 in a picture kWidth wide; offset 13 is column 5 of row 1. The returned
// reference lets a test preset a counter as well as read it.
std::uint8_t& Counter(Picture& pic, int offset)
{
    return pic.at(offset % kWidth, offset / kWidth);
}

TEST(Histogram, CountersSaturate)
{
    struct Case {
        const char* name;
        Op op;
        std::uint16_t value;
        std::uint8_t before;
        int times;  // positions that select the counter
        std::uint8_t after;
    };
    // Add and Sub use the low byte of value: 0x0180 adds 128, so 10 becomes 0x8A and two additions
    // to 0 stop at 255, while 0x0105 twice takes 20 to 10.
    const Case cases[] = {
        {"inc 254 three times", Op::Inc, 0, 254, 3, 255},
        {"inc 10 three times", Op::Inc, 0, 10, 3, 13},
        {"inc 255 stays", Op::Inc, 0, 255, 1, 255},
        {"dec 1 twice", Op::Dec, 0, 1, 2, 0},
        {"dec 10 twice", Op::Dec, 0, 10, 2, 8},
        {"dec 0 stays", Op::Dec, 0, 0, 1, 0},
        {"add 0x0180 to 200", Op::Add, 0x0180, 200, 1, 255},
        {"add 0x0180 to 10", Op::Add, 0x0180, 10, 1, 0x8A},
        {"add 0x0180 twice to 0", Op::Add, 0x0180, 0, 2, 255},
        {"add 0 leaves 77", Op::Add, 0, 77, 3, 77},
        {"sub 200 from 150", Op::Sub, 200, 150, 1, 0},
        {"sub 200 from 250", Op::Sub, 200, 250, 1, 50},
        {"sub 0x0105 twice from 20", Op::Sub, 0x0105, 20, 2, 10},
        {"sub 0 leaves 77", Op::Sub, 0, 77, 3, 77},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Picture pic(kWidth, kHeight, 0, 0x40);
        Counter(pic, 13) = c.before;
        const auto before = pic.Pixels();
        // x 6, key 7: byte 13 of the run (row 1, column 5).
        const std::vector<std::uint16_t> keys(static_cast<std::size_t>(c.times), 7);
        Apply(c.op, pic.rows(), keys, 6, c.times, c.value);
        EXPECT_EQ(Counter(pic, 13), c.after);
        const auto changed = pic.ChangedSince(before);
        // No change at all is accepted because several cases leave the counter where it was; its
        // value has already been checked above.
        EXPECT_TRUE((changed.empty() || changed == std::set<std::pair<int, int>>{{5, 1}}));
        EXPECT_TRUE(pic.CanaryIntact());
    }
}

TEST(Histogram, KeyKSelectsByteXPlusK)
{
    struct Case {
        const char* name;
        std::vector<std::uint16_t> keys;
        int x, n;
        std::vector<int> raised;  // offsets in the run, once per selection
    };
    // Only the sum x + key has to lie in the run, so x = -20 with key 40 selects counter 20.
    // Repeats add up: at x 1, keys 2, 2, 9, 2 leave counter 3 at 3 and counter 10 at 1.
    const Case cases[] = {
        {"one key changes one counter", {5}, 0, 1, {5}},
        {"only the first n keys", {3, 4, 5}, 0, 2, {3, 4}},
        {"offset x", {0, 3, 25}, 6, 3, {6, 9, 31}},
        {"first and last counter of the run", {0, 31}, 0, 2, {0, 31}},
        {"repeated keys count each time", {2, 2, 9, 2}, 1, 4, {3, 3, 10, 3}},
        {"negative x with a large key", {40}, -20, 1, {20}},
        {"n 0 does nothing", {1}, 0, 0, {}},
        {"negative n does nothing", {1}, 0, -3, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Picture pic(kWidth, kHeight, 0, 0);
        std::array<int, kRun> expected{};
        for (int offset : c.raised)
            ++expected[static_cast<std::size_t>(offset)];
        // Counters start at 0 and Inc adds 1, so each one ends up equal to the number of times it
        // was selected.
        Apply(Op::Inc, pic.rows(), c.keys, c.x, c.n, 0);
        for (int offset = 0; offset < kRun; ++offset)
            EXPECT_EQ(Counter(pic, offset), expected[static_cast<std::size_t>(offset)]) << offset;
        EXPECT_TRUE(pic.CanaryIntact());
    }
}

TEST(Histogram, KeysUseAllSixteenBits)
{
    // A 32 x 10 run of 320 counters; keys 256 and 300 at x 10 reach bytes 266 and 310,
    // not the bytes 10 and 54 that their low bytes would name.
    Picture pic(32, 10, 0, 0);
    const std::vector<std::uint16_t> keys{256, 300};
    const auto before = pic.Pixels();
    raster::HistAdd(pic.rows(), keys.data(), 10, 2, 9);
    EXPECT_EQ(pic.ChangedSince(before),
              (std::set<std::pair<int, int>>{{266 % 32, 266 / 32}, {310 % 32, 310 / 32}}));
    EXPECT_EQ(pic.at(266 % 32, 266 / 32), 9);
    EXPECT_EQ(pic.at(310 % 32, 310 / 32), 9);
    EXPECT_TRUE(pic.CanaryIntact());
}

TEST(Histogram, ReadsOnlyEntryZero)
{
    // Entries other than 0 point at a decoy that must stay untouched.
    Picture pic(kWidth, kHeight, 0, 0);
    std::array<std::uint8_t, kRun> decoy{};
    // Keys 9 and 17 fall in picture rows 1 and 2, so a lookup by row would go through entries 1
    // and 2 and raise the decoy instead. Inc and then Add with 4 leave each selected counter at 5.
    std::array<std::uint8_t*, 3> table{pic.rows()[0], decoy.data(), decoy.data()};
    const std::vector<std::uint16_t> keys{1, 9, 17};
    for (Op op : {Op::Inc, Op::Add})
        Apply(op, table.data(), keys, 0, 3, 4);
    EXPECT_EQ(Counter(pic, 1), 5);
    EXPECT_EQ(Counter(pic, 9), 5);
    EXPECT_EQ(Counter(pic, 17), 5);
    EXPECT_TRUE(std::all_of(decoy.begin(), decoy.end(), [](std::uint8_t b) { return b == 0; }));
}

TEST(Histogram, MatchesModelOnRandomKeys)
{
    constexpr int kBigWidth = 24, kBigHeight = 16, kBigRun = kBigWidth * kBigHeight;
    std::mt19937 rng(7305);
    const auto uniform = [&rng](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };

    Picture pic(kBigWidth, kBigHeight, 0, 0);
    std::array<std::uint8_t, kBigRun> model{};
    // Picture and model start from the same random bytes; from here on they must agree after every
    // round.
    for (int i = 0; i < kBigRun; ++i)
        pic.at(i % kBigWidth, i / kBigWidth) = model[static_cast<std::size_t>(i)] =
            static_cast<std::uint8_t>(uniform(0, 255));

    for (int round = 0; round < 2000; ++round) {
        SCOPED_TRACE(round);
        const auto op = static_cast<Op>(uniform(0, 3));
        const int x = uniform(0, kBigRun / 2);
        const int n = uniform(1, 60);
        // Narrow key ranges make counters repeat and saturate.
        const int keyLimit = uniform(0, 1) == 0 ? 3 : kBigRun - 1 - x;
        std::vector<std::uint16_t> keys;
        keys.reserve(static_cast<std::size_t>(n));
        for (int i = 0; i < n; ++i)
            keys.push_back(static_cast<std::uint16_t>(uniform(0, keyLimit)));
        const auto value = static_cast<std::uint16_t>(uniform(0, 65535));

        Apply(op, pic.rows(), keys, x, n, value);
        // The model masks the random 16-bit value itself, giving an independent statement of the
        // low-byte rule.
        const int v = op == Op::Inc || op == Op::Dec ? 1 : (value & 0xFF);
        const int sign = op == Op::Inc || op == Op::Add ? 1 : -1;
        for (std::uint16_t k : keys) {
            auto& counter = model[static_cast<std::size_t>(x + k)];
            // The sum is formed as an int, so it can leave the byte range before clamping: 250 +
            // 10 gives 255 and 5 - 10 gives 0.
            counter = static_cast<std::uint8_t>(std::clamp(counter + sign * v, 0, 255));
        }
        // The whole run is compared, so a write to an unselected counter shows too. The assertion
        // ends the test at the first mismatch, since later rounds build on this state.
        for (int i = 0; i < kBigRun; ++i)
            ASSERT_EQ(pic.at(i % kBigWidth, i / kBigWidth), model[static_cast<std::size_t>(i)]) << i;
    }
    EXPECT_TRUE(pic.CanaryIntact());
}

}  // namespace
