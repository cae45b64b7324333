/*
 * Checks the raster routines that plot pixels from lists through a table of row pointers: columns
 * whose rows are looked up, points in one colour or in their own, and chains drawn with a rotating
 * 16-bit dash pattern. The fixed drawing cases compare the set of changed pixels, their value and
 * the frame around the picture with results worked out by hand. The dash pattern and its carry are
 * passed by address and updated, so they are compared after a call and handed on where a chain
 * continues. A seeded test then runs random chains through both the routines and a model of the
 * dash rule.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <set>
#include <utility>
#include <vector>

#include "raster/raster.h"
#include "tests/raster/picture.h"

namespace {

using raster::ColorPointRec;
using raster::PointRec;
using rastertest::Picture;
using Footprint = std::set<std::pair<int, int>>;

// Owns point records and the list of their addresses that the routines take.
template <typename Record>
class RecordList {
public:
    // The addresses can be taken only once the records sit in their final vector, so the move
    // comes first and the list is filled in the body.
    explicit RecordList(std::vector<Record> records) : records_(std::move(records))
    {
        // The loop variable must be a reference: by value, the list would hold the address of a
        // loop copy that is gone after each turn.
        for (const auto& r : records_)
            list_.push_back(&r);
    }
    const Record* const* data() const { return list_.data(); }
    // The list from entry `first` on, for a call that continues a chain.
    const Record* const* from(std::size_t first) const { return list_.data() + first; }
    int size() const { return static_cast<int>(records_.size()); }
    const Record& operator[](std::size_t i) const { return records_[i]; }

private:
    // Must not grow or be reassigned after construction, since list_ points at its elements.
    // Moving a RecordList keeps those addresses because a moved vector hands over its buffer; a
    // copy would still point into the source's records.
    std::vector<Record> records_;
    std::vector<const Record*> list_;
};

using Chain = RecordList<PointRec>;

// Entry i lies at x = i, so an index into the chain is also a column. Both neighbours share y, so
// no step in the chain is diagonal and the dash carry gets nothing from the steps.
Chain Row(int count, int y)
{
    std::vector<PointRec> points;
    points.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i)
        points.push_back({i, y});
    return Chain(points);
}

// Both coordinates change at every step, so count points give count - 1 diagonal steps, each
// adding 27146 to the dash carry.
Chain Diagonal(int count)
{
    std::vector<PointRec> points;
    points.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i)
        points.push_back({i, i});
    return Chain(points);
}

// The pixels of the chain's entries listed in `indices`.
Footprint PointsOf(const Chain& chain, const std::vector<int>& indices)
{
    // A set, so entries on the same pixel count once, just as a pixel written twice shows up as
    // one change.
    Footprint f;
    for (int i : indices)
        f.insert({chain[static_cast<std::size_t>(i)].x, chain[static_cast<std::size_t>(i)].y});
    return f;
}

// Both ends are included: Range(0, 7) gives eight indices. It is empty when last is below first.
std::vector<int> Range(int first, int last)
{
    std::vector<int> v;
    for (int i = first; i <= last; ++i)
        v.push_back(i);
    return v;
}

// The first list is taken by value, so the caller's vector stays as it was while the copy grows
// and is returned.
std::vector<int> Join(std::vector<int> a, const std::vector<int>& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// Checks that exactly `pixels` changed, each to `value`, and that the frame is intact.
void ExpectWritten(const Picture& pic, const std::vector<std::uint8_t>& before, const Footprint& pixels,
                   std::uint8_t value)
{
    // Compared as whole sets, so a missing pixel fails as well as an extra one. A pixel written
    // with the value it already had does not count as changed, so the background must differ from
    // the tested colours.
    EXPECT_EQ(pic.ChangedSince(before), pixels);
    for (const auto& [x, y] : pixels)
        EXPECT_EQ(pic.at(x, y), value) << x << "," << y;
    EXPECT_TRUE(pic.CanaryIntact());
}

// Differs from every value written in the tests that use it, so each write there shows up as a
// change.
constexpr std::uint8_t kBackground = 0x33;

TEST(PointLists, PlotColumns)
{
    // Entry i belongs to column x + i, whatever x is: with x = 4, entry 5 puts a pixel at (9, 13),
    // the far corner of the 10 by 14 picture. With x = 0 the list is still read from its first
    // entry.
    const std::vector<std::int32_t> rows{1, 2, 3, 5, 8, 13};
    struct Case {
        const char* name;
        int x, n;
        Footprint pixels;
    };
    const Case cases[] = {
        {"six columns", 4, 6, {{4, 1}, {5, 2}, {6, 3}, {7, 5}, {8, 8}, {9, 13}}},
        {"one column", 4, 1, {{4, 1}}},
        {"from column 0", 0, 3, {{0, 1}, {1, 2}, {2, 3}}},
        {"n 0 writes nothing", 4, 0, {}},
        {"negative n writes nothing", 4, -2, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Picture pic(10, 14, 3, kBackground);
        const auto before = pic.Pixels();
        // The colour is wider than a pixel; 0x0177 must arrive as 0x77.
        raster::PlotColumns(pic.rows(), rows.data(), c.x, c.n, 0x0177);
        ExpectWritten(pic, before, c.pixels, 0x77);
    }
}

TEST(PointLists, PlotColumnsLooksUpEveryRow)
{
    // Top-down table: entry k is picture row 5 - k.
    Picture pic(4, 6, 3, kBackground);
    // The rows go down, up and repeat, so a routine that assumed rising rows or walked from one
    // row to the next would miss. Entry 5 of the table is picture row 0, and entry 2 is row 3,
    // used by two columns.
    const std::vector<std::int32_t> rows{0, 5, 2, 2};
    const auto before = pic.Pixels();
    raster::PlotColumns(pic.rowsTopDown(), rows.data(), 0, 4, 9);
    ExpectWritten(pic, before, {{0, 5}, {1, 0}, {2, 3}, {3, 3}}, 9);
}

TEST(PointLists, PlotPoints)
{
    // Entries 0 and 3 are the same pixel, so five entries leave four changed pixels.
    const Chain points({{3, 0}, {0, 4}, {5, 5}, {3, 0}, {2, 2}});
    struct Case {
        const char* name;
        int n;
        Footprint pixels;
    };
    const Case cases[] = {
        {"all, with a duplicate", 5, {{3, 0}, {0, 4}, {5, 5}, {2, 2}}},
        {"first entry only", 1, {{3, 0}}},
        {"n 0 writes nothing", 0, {}},
        {"negative n writes nothing", -1, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Picture pic(6, 6, 3, kBackground);
        const auto before = pic.Pixels();
        // The count is passed on its own, so one list serves the short, zero and negative cases
        // too.
        raster::PlotPoints(pic.rows(), points.data(), c.n, 0xAB42);
        ExpectWritten(pic, before, c.pixels, 0x42);
    }
}

// Where entries share a pixel, the one with the lowest index must remain: colours 10 and then 20
// on (2, 3) leave 10. Colours are cut to their low byte, so 0x17F becomes 0x7F and -2 becomes
// 0xFE.
TEST(PointLists, PlotPointsColoredEntryZeroWinsAndLowByteCounts)
{
    using Colored = RecordList<ColorPointRec>;
    struct Case {
        const char* name;
        std::vector<ColorPointRec> records;
        std::vector<std::pair<std::pair<int, int>, int>> expected;  // pixel and value
    };
    const Case cases[] = {
        {"two entries on one pixel", {{2, 3, 10}, {2, 3, 20}}, {{{2, 3}, 10}}},
        {"entries 0 and 2 on one pixel", {{1, 1, 10}, {4, 0, 40}, {1, 1, 30}}, {{{1, 1}, 10}, {{4, 0}, 40}}},
        {"colour 0x17F", {{0, 0, 0x17F}}, {{{0, 0}, 0x7F}}},
        {"negative colour field", {{5, 4, -2}}, {{{5, 4}, 0xFE}}},
        {"each in its own colour",
         {{0, 4, 1}, {1, 3, 2}, {2, 2, 3}},
         {{{0, 4}, 1}, {{1, 3}, 2}, {{2, 2}, 3}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Picture pic(6, 5, 3, kBackground);
        const Colored list(c.records);
        const auto before = pic.Pixels();
        raster::PlotPointsColored(pic.rows(), list.data(), list.size());
        Footprint pixels;
        // The footprint is gathered here while the values are checked, because each pixel has its
        // own expected value and ExpectWritten takes just one.
        for (const auto& [pixel, value] : c.expected) {
            pixels.insert(pixel);
            EXPECT_EQ(pic.at(pixel.first, pixel.second), value) << pixel.first << "," << pixel.second;
        }
        EXPECT_EQ(pic.ChangedSince(before), pixels);
        EXPECT_TRUE(pic.CanaryIntact());
    }
}

TEST(PointLists, PlotPointsColoredNothingForEmptyList)
{
    Picture pic(3, 3, 3, kBackground);
    // The list holds a real entry, so a routine that ignored the count would write pixel (1, 1)
    // and be noticed.
    const RecordList<ColorPointRec> list({{1, 1, 5}});
    const auto before = pic.Pixels();
    raster::PlotPointsColored(pic.rows(), list.data(), 0);
    raster::PlotPointsColored(pic.rows(), list.data(), -4);
    EXPECT_EQ(pic.Pixels(), before);
}

struct PolylineCase {
    const char* name;
    // A reference, so the chain must outlive the case; the tests keep their chains in named
    // locals.
    const Chain& chain;
    int n;
    std::uint16_t pattern, carry;
    bool stepped;  // PolylinePatternStep with `step`, else PolylinePattern
    // Ignored when stepped is false.
    std::uint16_t step;
    std::vector<int> written;  // entries of the chain that are written
    std::uint16_t patternAfter, carryAfter;
};

void RunPolylineCases(const std::vector<PolylineCase>& cases)
{
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Just large enough for the longest chains used: a row of 20 points and a diagonal of 11.
        Picture pic(20, 11, 3, kBackground);
        const auto before = pic.Pixels();
        // Working copies, because the routine writes the updated pattern and carry back through
        // the pointers.
        std::uint16_t pattern = c.pattern;
        std::uint16_t carry = c.carry;
        if (c.stepped)
            raster::PolylinePatternStep(pic.rows(), c.chain.data(), c.n, 0x0196, &pattern, &carry, c.step);
        else
            raster::PolylinePattern(pic.rows(), c.chain.data(), c.n, 0x0196, &pattern, &carry);
        ExpectWritten(pic, before, PointsOf(c.chain, c.written), 0x96);
        EXPECT_EQ(pattern, c.patternAfter);
        EXPECT_EQ(carry, c.carryAfter);
    }
}

// Each point uses one pattern position, starting at bit 0, and a carry out of a diagonal step
// skips another. Eleven diagonal points add 10 * 27146 = 271460 = 4 * 65536 + 9316, so they pass
// 15 positions and leave a carry of 9316. Rotating 0x00FF right by 15 gives 0x01FE.
TEST(PointLists, PolylinePattern)
{
    const Chain row20 = Row(20, 5);
    const Chain row12 = Row(12, 3);
    const Chain diag11 = Diagonal(11);
    // One diagonal step, to test the carry limit: 38390 + 27146 is exactly 65536, which skips
    // position 1 and leaves 0, while 38389 leaves 65535. With 0x0005, the second point then falls
    // on bit 2, which is set, or on bit 1, which is clear.
    const Chain oneDiagonal({{4, 4}, {5, 5}});
    RunPolylineCases({
        {"row, 0x00FF", row20, 20, 0x00FF, 0, false, 0, Join(Range(0, 7), Range(16, 19)), 0xF00F, 0},
        {"diagonal, solid", diag11, 11, 0xFFFF, 0, false, 0, Range(0, 10), 0xFFFF, 9316},
        {"diagonal, 0x00FF skips four positions", diag11, 11, 0x00FF, 0, false, 0, Range(0, 5), 0x01FE, 9316},
        {"row, bit 0 clear, carry kept", row12, 12, 0xFFFE, 1000, false, 0, Range(1, 11), 0xFFEF, 1000},
        {"one point, bit 0 set", row12, 1, 0x0001, 500, false, 0, {0}, 0x8000, 500},
        {"one point, bit 0 clear", row12, 1, 0x0002, 500, false, 0, {}, 0x0001, 500},
        {"carry 38390 carries out", oneDiagonal, 2, 0x0005, 38390, false, 0, {0, 1}, 0xA000, 0},
        {"carry 38389 does not", oneDiagonal, 2, 0x0005, 38389, false, 0, {0}, 0x4001, 65535},
        {"n 0 does nothing", row12, 0, 0x1234, 77, false, 0, {}, 0x1234, 77},
    });
}

// Here each point first adds the step to the carry. A set bit is always passed, but a clear bit
// holds until a carry comes out. With step 16384 and 0x0005, point 0 takes bit 0, bit 1 holds
// until point 3 carries, and point 4 takes bit 2. Later carries come at points 7, 11 and 15, six
// positions in all, which turns 0x0005 into 0x1400.
TEST(PointLists, PolylinePatternStep)
{
    const Chain row12 = Row(12, 3);
    const Chain row16 = Row(16, 7);
    const Chain diag11 = Diagonal(11);
    RunPolylineCases({
        {"step 0 never passes a 0", row12, 12, 0x00FF, 0, true, 0, Range(0, 7), 0xFF00, 0},
        {"step 16384, 0x0005", row16, 16, 0x0005, 0, true, 16384, {0, 4}, 0x1400, 0},
        {"solid, step 0", row12, 12, 0xFFFF, 0, true, 0, Range(0, 11), 0xFFFF, 0},
        {"solid, step 1", row12, 12, 0xFFFF, 0, true, 1, Range(0, 11), 0xFFFF, 12},
        {"solid, step 65535", row12, 12, 0xFFFF, 0, true, 65535, Range(0, 11), 0xFFFF, 65524},
        // 11 * 16384 + 10 * 27146 = 451684 = 6 * 65536 + 58468
        {"solid diagonal, step 16384", diag11, 11, 0xFFFF, 0, true, 16384, Range(0, 10), 0xFFFF, 58468},
        // Positions 0-7 are written on points 0-5 (3 and 6 skipped by the diagonal
        // carry); the 0 at position 8 holds until the carries after points 7 and 9.
        {"diagonal, step 0, 0x00FF", diag11, 11, 0x00FF, 0, true, 0, Range(0, 5), 0x3FC0, 9316},
        {"n 0 does nothing", row12, 0, 0x1234, 77, true, 5, {}, 0x1234, 77},
    });
}

TEST(PointLists, PolylineContinuesAcrossCalls)
{
    const Chain row20 = Row(20, 5);
    const Chain diag11 = Diagonal(11);
    struct Case {
        const char* name;
        const Chain& chain;
        // Must lie inside the chain so that both calls get at least one entry.
        int split;  // first call takes entries 0 .. split-1, the second the rest
        std::uint16_t pattern;
        std::uint16_t carryBetween, patternBetween;
        std::vector<int> written;
        std::uint16_t patternAfter, carryAfter;
    };
    const Case cases[] = {
        // A straight chain split anywhere behaves as one call.
        {"row split after 8", row20, 8, 0x00FF, 0, 0xFF00, Join(Range(0, 7), Range(16, 19)), 0xF00F, 0},
        {"row split after 13", row20, 13, 0x00FF, 0, 0x07F8, Join(Range(0, 7), Range(16, 19)), 0xF00F, 0},
        // The step from entry 5 to entry 6 lies between the calls and adds nothing:
        // 5 steps give 135730 = 2 * 65536 + 4658, then 4 more give 47706 with one carry.
        {"diagonal split after 6", diag11, 6, 0x00FF, 4658, 0xFF00, Range(0, 5), 0x03FC, 47706},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Picture pic(20, 11, 3, kBackground);
        const auto before = pic.Pixels();
        std::uint16_t pattern = c.pattern;
        // Declared outside the two calls because the second one must start from what the first one
        // left.
        std::uint16_t carry = 0;
        raster::PolylinePattern(pic.rows(), c.chain.data(), c.split, 0x5A, &pattern, &carry);
        EXPECT_EQ(pattern, c.patternBetween);
        EXPECT_EQ(carry, c.carryBetween);
        // The count shrinks by the same amount as the start moves, so the second call ends at the
        // last entry of the chain.
        raster::PolylinePattern(pic.rows(), c.chain.from(static_cast<std::size_t>(c.split)),
                                c.chain.size() - c.split, 0x5A, &pattern, &carry);
        ExpectWritten(pic, before, PointsOf(c.chain, c.written), 0x5A);
        EXPECT_EQ(pattern, c.patternAfter);
        EXPECT_EQ(carry, c.carryAfter);
    }
}

// The expected count is n - 1 steps plus the diagonal steps times 27146, rounded to whole units of
// 65536. Ten diagonal steps give 271460 + 32768 = 304228, four units, hence 14. Two give 54292 +
// 32768 = 87060, one unit, hence 3. Fewer than two points give 0.
TEST(PointLists, CountPatternSteps)
{
    struct Case {
        const char* name;
        // Held by value: each chain is built in place from the temporary, so its address list
        // points at its own records.
        Chain chain;
        int n;
        int expected;
    };
    const Case cases[] = {
        {"11 points along a row", Row(11, 0), 11, 10},
        {"11 points on a diagonal", Diagonal(11), 11, 14},
        {"one diagonal step", Diagonal(2), 2, 1},
        {"two diagonal steps", Diagonal(3), 3, 3},
        {"mixed chain", Chain({{0, 0}, {1, 0}, {2, 1}, {3, 1}, {4, 2}, {5, 2}, {6, 3}}), 7, 7},
        {"mixed chain reversed", Chain({{6, 3}, {5, 2}, {4, 2}, {3, 1}, {2, 1}, {1, 0}, {0, 0}}), 7, 7},
        {"anti-diagonal and vertical", Chain({{5, 0}, {4, 1}, {3, 2}, {3, 3}, {3, 4}}), 5, 5},
        // 32768 + 27146 * 16384 is exactly 6787 * 65536: the half rounds up.
        {"16384 diagonal steps, an exact half", Diagonal(16385), 16385, 16384 + 6787},
        {"repeated point is a straight step", Chain({{2, 2}, {2, 2}}), 2, 1},
        {"one straight step", Row(2, 4), 2, 1},
        {"one point", Row(1, 0), 1, 0},
        {"n 0", Row(3, 0), 0, 0},
        {"negative n", Row(3, 0), -5, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(raster::CountPatternSteps(c.chain.data(), c.n), c.expected) << c.name;
}

// --- Seeded comparison of the polylines against a model --------------------------
//
// The model follows the dash rule in its counting form: the k-th pattern position
// passed (from 0) is bit k mod 16 of the word as it stood when the call started,
// and the word ends rotated right by the number of positions passed. The carry is
// kept as a plain integer and reduced by 65536 whenever it reaches it.

struct ModelPicture {
    int width;
    std::vector<std::uint8_t> pixels;
    // Here y is the index of a table entry, not a picture row; the test maps one to the other.
    std::uint8_t& at(int x, int y) { return pixels[static_cast<std::size_t>(y * width + x)]; }
};

// Bits are looked up by a running count in an unchanged word, and the rotation is done once at the
// end, so a mistake in rotating step by step would not be repeated here.
void ModelPolyline(ModelPicture& pic, const std::vector<PointRec>& points, std::uint8_t colour,
                   std::uint16_t& pattern, std::uint16_t& carry, bool stepped, std::uint16_t step)
{
    if (points.empty())
        return;
    const unsigned word = pattern;
    unsigned passed = 0;
    unsigned fraction = carry;
    const auto bitAt = [word](unsigned k) { return ((word >> (k % 16)) & 1u) != 0; };
    // Both terms are below 65536, so the sum fits easily and one subtraction is enough. Returns
    // true when the sum reached 65536.
    const auto add = [&fraction](unsigned amount) {
        fraction += amount;
        if (fraction < 65536)
            return false;
        fraction -= 65536;
        return true;
    };
    for (std::size_t i = 0; i < points.size(); ++i) {
        // The short circuit matters: without a step, add must not run, or the carry would change.
        const bool carriedOut = stepped && add(step);
        // Fails only in the stepped form, on a clear bit with no carry; the position then holds
        // for the next point.
        if (!stepped || carriedOut || bitAt(passed)) {
            if (bitAt(passed))
                pic.at(points[i].x, points[i].y) = colour;
            ++passed;
        }
        // The last point has no step after it, so a chain continued in another call gets nothing
        // for the gap.
        if (i + 1 == points.size())
            break;
        // Only whether both coordinates differ counts, not by how much, so a jump can count as one
        // diagonal step. A repeated point adds nothing.
        const bool diagonal = points[i].x != points[i + 1].x && points[i].y != points[i + 1].y;
        if (diagonal && add(27146))
            ++passed;
    }
    const unsigned r = passed % 16;
    // With r = 0 the second term is the word shifted out above bit 15, and the mask removes it,
    // leaving the word as it was.
    pattern = static_cast<std::uint16_t>(((word >> r) | (word << (16 - r))) & 0xFFFFu);
    carry = static_cast<std::uint16_t>(fraction);
}

// The seed is fixed, so a failing trial comes back on a rerun with the same standard library. Even
// trials use the plain form and odd ones the stepped form.
TEST(PointLists, PolylinesMatchModelOnRandomChains)
{
    constexpr int kWidth = 24, kHeight = 16;
    std::mt19937 rng(20261216);
    const auto uniform = [&rng](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
    const std::uint16_t stepChoices[] = {0, 1, 16384, 27146, 32768, 65535};

    for (int trial = 0; trial < 400; ++trial) {
        SCOPED_TRACE(trial);
        const bool stepped = trial % 2 == 1;
        // Every row reached through a table whose entries are not evenly spaced.
        Picture pic(kWidth, kHeight);
        // Table entry k points at picture row order[k], so a pixel at y in the model is found at
        // order[y] in the picture.
        std::vector<int> order(kHeight);
        for (int k = 0; k < kHeight; ++k)
            order[static_cast<std::size_t>(k)] = k;
        std::shuffle(order.begin(), order.end(), rng);
        std::vector<std::uint8_t*> table;
        table.reserve(order.size());
        for (int row : order)
            table.push_back(pic.rows()[row]);

        // Starts with the same random bytes as the picture, so the pixels left alone are compared
        // as well.
        ModelPicture model{kWidth, std::vector<std::uint8_t>(static_cast<std::size_t>(kWidth * kHeight))};
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x)
                pic.at(x, order[static_cast<std::size_t>(y)]) = model.at(x, y) =
                    static_cast<std::uint8_t>(uniform(0, 255));

        std::uint16_t pattern = static_cast<std::uint16_t>(uniform(0, 65535));
        std::uint16_t carry = static_cast<std::uint16_t>(uniform(0, 65535));
        // The model gets its own copies, which go through the calls in parallel with the
        // routine's.
        std::uint16_t modelPattern = pattern, modelCarry = carry;
        // One trial in three draws any step; the others pick from the list, which holds both ends
        // of the range.
        const std::uint16_t step =
            uniform(0, 2) == 0 ? static_cast<std::uint16_t>(uniform(0, 65535)) : stepChoices[uniform(0, 5)];
        // Mostly 8-connected walks, with repeated points and occasional jumps.
        PointRec at{uniform(0, kWidth - 1), uniform(0, kHeight - 1)};
        // Pattern and carry run on from call to call, and the walk goes on from the last point, so
        // continued chains are tested too.
        const int calls = uniform(1, 3);
        for (int call = 0; call < calls; ++call) {
            std::vector<PointRec> points;
            const int n = uniform(1, 40);
            for (int i = 0; i < n; ++i) {
                if (uniform(0, 15) == 0) {
                    at = {uniform(0, kWidth - 1), uniform(0, kHeight - 1)};
                } else {
                    // Clamping at the border keeps the walk in the picture and turns some diagonal
                    // moves into straight ones or repeats.
                    at.x = std::clamp(at.x + uniform(-1, 1), 0, kWidth - 1);
                    at.y = std::clamp(at.y + uniform(-1, 1), 0, kHeight - 1);
                }
                points.push_back(at);
            }
            // The records are copied, so points can still be given to the model below.
            const Chain chain(points);
            const auto colour = static_cast<std::uint16_t>(uniform(0, 65535));
            if (stepped)
                raster::PolylinePatternStep(table.data(), chain.data(), n, colour, &pattern, &carry, step);
            else
                raster::PolylinePattern(table.data(), chain.data(), n, colour, &pattern, &carry);
            ModelPolyline(model, points, static_cast<std::uint8_t>(colour & 0xFF), modelPattern, modelCarry,
                          stepped, step);
            // Stops at the first difference, since later calls would start from unequal states and
            // tell nothing new.
            ASSERT_EQ(pattern, modelPattern) << "call " << call;
            ASSERT_EQ(carry, modelCarry) << "call " << call;
        }
        // Compared once after all calls of the trial, since later chains may draw over earlier
        // ones in both pictures.
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x)
                ASSERT_EQ(pic.at(x, order[static_cast<std::size_t>(y)]), model.at(x, y)) << x << "," << y;
        ASSERT_TRUE(pic.CanaryIntact());
    }
}

}  // namespace
