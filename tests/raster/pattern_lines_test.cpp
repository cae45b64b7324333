/*
 * Checks the dashed and shaded line routines by drawing into a picture framed with canary bytes
 * and comparing the pixels with written-out expectations or with a small model computed here. The
 * dash tests pass a pattern word by pointer, read the line back, and then check the word as well,
 * because it carries the dash phase from one call to the next. The shade tests start with named
 * cases; random and very long lines then go through CheckShadeAgainstModel, which refills a shared
 * picture before each line.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "picture.h"
#include "raster/raster.h"
#include "table_views.h"

namespace {

using rastertest::Picture;
using rastertest::TableKind;
using rastertest::TableView;

constexpr std::uint16_t kColour = 0x0107;  // writes 7
constexpr std::uint8_t kInk = 7;

// The word after `positions` right rotations.
std::uint16_t RotatedRight(std::uint16_t word, int positions)
{
    // Sixteen single rotations restore the word, so only the remainder matters. For 0x00FF and 20
    // positions s is 4: the right shift gives 0x000F, the left shift by 12 gives 0xFF000, of which
    // the cast keeps 0xF000, and the result is 0xF00F.
    const int s = positions % 16;
    return static_cast<std::uint16_t>(s == 0 ? word : (word >> s) | (word << (16 - s)));
}

// One line per case, drawn on a blank picture; `drawn` marks the written
// positions from column (or row) 0 upward with '#'.
struct PatternCase {
    const char* name;
    std::uint16_t word;
    // Both ends are inclusive and may come in either order; the dashes count from the lower one.
    int from, to;
    // The length of this string also sets the picture's size along the line, so positions beyond
    // both ends are checked too.
    std::string drawn;
    // The word rotates once for each position covered, drawn or not: 0x0001 over positions 1 to 5
    // ends with its bit at 16 - 5 = 11, which is 0x0800.
    std::uint16_t wordAfter;
};

const std::vector<PatternCase>& PatternCases()
{
    // Bit k mod 16 decides position k of the line. 0x1234 has bits 2, 4, 5, 9 and 12 set, so those
    // columns are drawn, and column 18 takes bit 2 again; 20 positions rotate the word by 4 and
    // leave 0x4123.
    static const std::vector<PatternCase> cases = {
        {"0x00FF over 0..19: eight on, eight off", 0x00FF, 0, 19, "########........####", 0xF00F},
        {"0x00FF over 19..0 is dashed the same", 0x00FF, 19, 0, "########........####", 0xF00F},
        {"0x0000 writes nothing", 0x0000, 0, 19, "....................", 0x0000},
        {"0xFFFF draws solid", 0xFFFF, 3, 17, "...###############..", 0xFFFF},
        {"0x5555 every second from the first", 0x5555, 2, 10, "..#.#.#.#.#.........", 0xAAAA},
        {"one position with bit 0 set", 0x0001, 5, 5, ".....#..............", 0x8000},
        {"one position with bit 0 clear", 0xFFFE, 5, 5, "....................", 0x7FFF},
        {"ends given high to low start at the low end", 0x0001, 5, 1, ".#..................", 0x0800},
        {"past the end of the word", 0x1234, 0, 19, "..#.##...#..#.....#.", 0x4123},
    };
    return cases;
}

TEST(PatternLines, HorizontalDashes)
{
    for (const PatternCase& c : PatternCases()) {
        SCOPED_TRACE(c.name);
        const int width = static_cast<int>(c.drawn.size());
        Picture picture(width, 3, 3, 0);
        // The routine updates the word through the pointer, so each case works on its own copy.
        raster::LinePattern word = c.word;
        raster::HLinePattern(picture.rows(), c.from, 1, c.to, kColour, &word);
        std::string drawn;
        // A pixel that is neither ink nor blank becomes '?', which no expected string contains, so
        // a wrong value such as the colour's high byte fails the comparison too.
        for (int x = 0; x < width; ++x)
            drawn += picture.at(x, 1) == kInk ? '#' : picture.at(x, 1) == 0 ? '.' : '?';
        EXPECT_EQ(drawn, c.drawn);
        EXPECT_EQ(word, c.wordAfter);
        for (int x = 0; x < width; ++x)
            EXPECT_EQ(picture.at(x, 0) | picture.at(x, 2), 0) << "column " << x;
        EXPECT_TRUE(picture.CanaryIntact());
    }
}

// The same cases along a column, on every table layout: the walk goes up the
// table from the lower entry, reaching each row through the stride.
TEST(PatternLines, VerticalDashes)
{
    for (TableKind kind : rastertest::kAllKinds)
        for (const PatternCase& c : PatternCases()) {
            SCOPED_TRACE(std::string(c.name) + " on " + rastertest::KindName(kind) + " table");
            const int height = static_cast<int>(c.drawn.size());
            Picture picture(3, height, 3, 0);
            // The view receives the lower end whichever way round the case gives its ends, since
            // the walk begins at that entry.
            const TableView view(picture, kind, std::min(c.from, c.to));
            raster::LinePattern word = c.word;
            raster::VLinePattern(view.rows(), 1, c.from, c.to, kColour, &word);
            std::string drawn;
            for (int entry = 0; entry < height; ++entry) {
                // The expected strings are in table order, so each entry is translated to its
                // picture row before the pixel is read.
                const std::uint8_t p = picture.at(1, view.PictureRow(entry));
                drawn += p == kInk ? '#' : p == 0 ? '.' : '?';
            }
            EXPECT_EQ(drawn, c.drawn);
            EXPECT_EQ(word, c.wordAfter);
            for (int y = 0; y < height; ++y)
                EXPECT_EQ(picture.at(0, y) | picture.at(2, y), 0) << "row " << y;
            EXPECT_TRUE(picture.CanaryIntact());
            EXPECT_TRUE(view.DecoyIntact());
        }
}

TEST(PatternLines, DashesContinueIntoTheNextCall)
{
    Picture picture(32, 1, 3, 0);
    // The first call covers 20 positions and leaves the word rotated by 4, so its four low bits
    // finish, in columns 20 to 23, the dash begun at column 16. The second call covers 12 more,
    // and 32 rotations in all bring back 0x00FF.
    raster::LinePattern word = 0x00FF;
    raster::HLinePattern(picture.rows(), 0, 0, 19, kColour, &word);
    EXPECT_EQ(word, 0xF00F);
    raster::HLinePattern(picture.rows(), 31, 0, 20, kColour, &word);
    EXPECT_EQ(word, 0x00FF);
    std::string drawn;
    for (int x = 0; x < 32; ++x)
        drawn += picture.at(x, 0) == kInk ? '#' : '.';
    EXPECT_EQ(drawn, "########........########........");
}

// Random words and lines cut into consecutive pieces, each piece given with its
// ends in random order: position k of the whole run is drawn exactly when bit
// k mod 16 of the starting word is set, and the word ends rotated by the length.
TEST(PatternLines, PiecewiseLinesMatchTheBitModel)
{
    // The fixed seed repeats the same trials on every run, so the trial number in a failure
    // message identifies the case.
    std::mt19937 rng(20261216);
    constexpr int kSize = 70;
    for (int trial = 0; trial < 400; ++trial) {
        const bool vertical = trial % 2 == 1;
        const auto start = static_cast<std::uint16_t>(rng());
        const int first = static_cast<int>(rng() % 20);
        // The remainder is below kSize - first, so last is at most 69 and the line stays inside
        // the picture.
        const int last = first + static_cast<int>(rng() % (kSize - first));
        SCOPED_TRACE("trial " + std::to_string(trial));

        Picture picture(vertical ? 3 : kSize, vertical ? kSize : 3, 3, 0);
        raster::LinePattern word = start;
        for (int from = first; from <= last;) {
            // A piece covers 1 to 9 positions, and the final one is cut off at last.
            const int to = std::min(last, from + static_cast<int>(rng() % 9));
            const bool swapped = (rng() & 1) != 0;
            const int a = swapped ? to : from, b = swapped ? from : to;
            if (vertical)
                raster::VLinePattern(picture.rows(), 1, a, b, kColour, &word);
            else
                raster::HLinePattern(picture.rows(), a, 1, b, kColour, &word);
            // Pieces must neither overlap nor leave a gap: a position covered twice would rotate
            // the word once too often and shift the dashes after it.
            from = to + 1;
        }

        for (int pos = 0; pos < kSize; ++pos) {
            const std::uint8_t p = vertical ? picture.at(1, pos) : picture.at(pos, 1);
            const bool onLine = pos >= first && pos <= last;
            // With first = 3, position 21 is 18 steps from the start and uses bit 2 of the
            // starting word, however the line was cut.
            const bool expectInk = onLine && ((start >> ((pos - first) % 16)) & 1) != 0;
            ASSERT_EQ(p, expectInk ? kInk : 0) << "position " << pos;
        }
        EXPECT_EQ(word, RotatedRight(start, last - first + 1));
        EXPECT_TRUE(picture.CanaryIntact());
    }
}

// Shaded lines: expected values listed as (column, value); columns outside the
// line keep the background.
struct ShadeCase {
    const char* name;
    int x1, x2;
    std::uint16_t c1, c2;
    // May leave out columns of the line; the long-line case lists only three of its 301.
    std::vector<std::pair<int, int>> expect;
    // Set when both ends share a column, where even that column must keep the background.
    bool drawsNothing;
};

std::vector<std::pair<int, int>> Values(int firstColumn, const std::vector<int>& values)
{
    std::vector<std::pair<int, int>> out;
    for (std::size_t k = 0; k < values.size(); ++k)
        out.emplace_back(firstColumn + static_cast<int>(k), values[k]);
    return out;
}

std::vector<std::pair<int, int>> Constant(int firstColumn, int count, int value)
{
    return Values(firstColumn, std::vector<int>(static_cast<std::size_t>(count), value));
}

std::vector<std::pair<int, int>> Identity(int count)
{
    std::vector<int> values(static_cast<std::size_t>(count));
    for (int k = 0; k < count; ++k)
        values[static_cast<std::size_t>(k)] = k;
    return Values(0, values);
}

TEST(ShadeLines, NamedCases)
{
    constexpr std::uint8_t kBackground = 0xEE;
    // Values follow a step in 256ths plus a half for rounding. From 10 to 20 over four steps the
    // step is 640, so the second column gets 10 + (128 + 640) / 256 = 13. From 0 to 255 over 300
    // steps the step is cut to 217, and the far end reaches only (128 + 300 * 217) / 256 = 254.
    const ShadeCase cases[] = {
        {"0 to 255 over four columns", 0, 3, 0, 255, Values(0, {0, 85, 170, 255}), false},
        {"255 to 0 over four columns", 0, 3, 255, 0, Values(0, {255, 170, 85, 0}), false},
        {"ends given right to left, rising", 3, 0, 255, 0, Values(0, {0, 85, 170, 255}), false},
        {"ends given right to left, falling", 3, 0, 0, 255, Values(0, {255, 170, 85, 0}), false},
        {"10 to 20 over five columns", 0, 4, 10, 20, Values(0, {10, 13, 15, 18, 20}), false},
        {"20 to 10 over five columns walks from the right", 0, 4, 20, 10, Values(0, {20, 18, 15, 13, 10}),
         false},
        {"long line falls short of the high end", 10, 310, 0, 255, {{10, 0}, {11, 1}, {310, 254}}, false},
        {"step rounded down to zero", 0, 300, 0, 1, Constant(0, 301, 0), false},
        {"equal values", 5, 12, 77, 77, Constant(5, 8, 77), false},
        {"step of exactly one", 0, 255, 0, 255, Identity(256), false},
        {"two columns", 8, 7, 30, 31, Values(7, {31, 30}), false},
        {"ends in one column", 6, 6, 0, 255, {}, true},
        {"ends in one column, equal values", 6, 6, 9, 9, {}, true},
    };
    for (const ShadeCase& c : cases) {
        SCOPED_TRACE(c.name);
        Picture picture(320, 3, 3, kBackground);
        raster::HLineShade(picture.rows(), c.x1, 1, c.x2, c.c1, c.c2);
        for (const auto& [x, v] : c.expect)
            EXPECT_EQ(picture.at(x, 1), v) << "column " << x;
        for (int y = 0; y < 3; ++y)
            for (int x = 0; x < 320; ++x) {
                // Columns on the line are judged only by the list above; this pass covers the rest
                // of the picture, including the rows on either side.
                const bool onLine =
                    !c.drawsNothing && y == 1 && x >= std::min(c.x1, c.x2) && x <= std::max(c.x1, c.x2);
                if (!onLine) {
                    ASSERT_EQ(picture.at(x, y), kBackground) << "(" << x << ", " << y << ")";
                }
            }
        EXPECT_TRUE(picture.CanaryIntact());
    }
}

// The pixel k steps from the lower-valued end holds low + floor((128 + k*q)/256)
// with q = floor(256 * (high - low) / length); nothing else changes.
void CheckShadeAgainstModel(Picture& picture, int x1, int x2, int c1, int c2)
{
    constexpr std::uint8_t kBackground = 0xEE;
    picture.Fill(kBackground);
    raster::HLineShade(picture.rows(), x1, 0, x2, static_cast<std::uint16_t>(c1),
                       static_cast<std::uint16_t>(c2));

    std::vector<int> expected(static_cast<std::size_t>(picture.width()), kBackground);
    // The model always walks upward in value, so the columns are swapped together with the values
    // to keep each value at its own end.
    if (c1 > c2) {
        std::swap(c1, c2);
        std::swap(x1, x2);
    }
    const int length = std::abs(x2 - x1);
    // With both ends in one column nothing is expected to change, and the division by length is
    // never reached.
    if (length > 0) {
        const long long q = 256LL * (c2 - c1) / length;
        const int direction = x2 > x1 ? 1 : -1;
        // k * q is at most 256 * (c2 - c1), so the last pixel cannot pass c2 and the sum stays at
        // or below 128 + 65280 = 65408, within 16 unsigned bits.
        for (int k = 0; k <= length; ++k)
            expected[static_cast<std::size_t>(x1 + k * direction)] =
                c1 + static_cast<int>((128 + k * q) / 256);
    }
    for (int x = 0; x < picture.width(); ++x)
        ASSERT_EQ(picture.at(x, 0), expected[static_cast<std::size_t>(x)]) << "column " << x;
    EXPECT_TRUE(picture.CanaryIntact());
}

TEST(ShadeLines, RandomLinesMatchTheFormula)
{
    std::mt19937 rng(7351);
    Picture picture(1000, 1, 3);
    for (int trial = 0; trial < 3000; ++trial) {
        const int x1 = static_cast<int>(rng() % 1000);
        // Every tenth trial is forced into a single column and every seventh to equal values,
        // which free random draws would seldom produce.
        const int x2 = trial % 10 == 0 ? x1 : static_cast<int>(rng() % 1000);
        const int c1 = static_cast<int>(rng() % 256);
        const int c2 = trial % 7 == 0 ? c1 : static_cast<int>(rng() % 256);
        SCOPED_TRACE("x1 " + std::to_string(x1) + " x2 " + std::to_string(x2) + " c1 " + std::to_string(c1) +
                     " c2 " + std::to_string(c2));
        CheckShadeAgainstModel(picture, x1, x2, c1, c2);
    }
}

// Lines up to the longest the 16-bit arithmetic allows, 65536 pixels.
TEST(ShadeLines, LongestLinesMatchTheFormula)
{
    Picture picture(65536, 1, 3);
    // Over 65535 steps the step is cut to 0, so the first two lines stay at their low values, 0
    // and 3. Over 32640 steps 0 to 255 gives exactly 2 and reaches 255, while 1 to 255 is cut to
    // 1, so column 40000 gets only 1 + (128 + 32640) / 256 = 129.
    const struct {
        int x1, x2, c1, c2;
    } cases[] = {{0, 65535, 0, 255}, {65535, 0, 3, 255}, {0, 32640, 0, 255}, {40000, 7360, 255, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE("x1 " + std::to_string(c.x1) + " x2 " + std::to_string(c.x2));
        CheckShadeAgainstModel(picture, c.x1, c.x2, c.c1, c.c2);
    }
}

}  // namespace
