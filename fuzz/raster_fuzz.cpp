// Fuzz target for the raster kit: every routine, with arguments taken from the input
// and mapped into the range that the routine's limits allow, on a small picture
// framed by guard bytes. After each call the guard bytes must be intact and only the
// routine's footprint may have changed; AddressSanitizer (exact-size blocks for the
// picture, the row table and every list) and UndefinedBehaviorSanitizer catch the
// rest. A few cheap invariants ride along (deposits never darken, fades never
// brighten, pattern words end rotated by the positions visited).
//
// Input: width, height, layout, guard byte and starting pixels, then up to kMaxCalls
// calls, each a routine number followed by its arguments.

#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <initializer_list>
#include <utility>
#include <vector>

#include "guarded_picture.h"
#include "raster/raster.h"

namespace {

using fuzzraster::GuardedPicture;
using fuzzraster::Layout;
using raster::RowTable;

// At 40 by 24 there are at most 960 pixels to go over after a call, while the largest stamp, 6 x
// 6, still has room to move. Sizes go down to 1 x 1, which is why several callers below have to
// refuse a picture.
constexpr int kMaxWidth = 40;
constexpr int kMaxHeight = 24;
// Calls that a caller refuses count towards this number too.
constexpr int kMaxCalls = 16;
// Only the point lists and the histogram keys can reach this length. Lists that hold one entry per
// column are held to the width, at most 40.
constexpr int kMaxList = 48;

using Input = FuzzedDataProvider;

// abort() is what makes the fuzzer record the input as a finding, so no caller has to handle a
// return.
[[noreturn]] void Fail(const char* routine, const char* what)
{
    std::fprintf(stderr, "%s: %s\n", routine, what);
    std::abort();
}

void Expect(bool ok, const char* routine, const char* what)
{
    if (!ok)
        Fail(routine, what);
}

// A value in lo .. hi; the caller has checked lo <= hi.
int Pick(Input& in, int lo, int hi)
{
    // The provider aborts when lo > hi, so ranges that could be empty are tested before the call.
    // Once the input has run out it returns lo, so a call begun on the last bytes still gets
    // arguments within its limits.
    return in.ConsumeIntegralInRange<int>(lo, hi);
}

// Pixels of the footprint never went down (up) from their value before the call.
enum class Direction { Up, Down };
// Goes over the whole picture rather than the footprint alone: a pixel that did not change passes
// in both directions. Equality has to pass, since a deposit on a pixel already at its limit may
// leave it there. The callers run it after Check().
void ExpectMonotone(GuardedPicture& pic, Direction d, const char* routine)
{
    for (int y = 0; y < pic.height(); ++y)
        for (int x = 0; x < pic.width(); ++x) {
            const int before = pic.Before(x, y);
            const int after = pic.at(x, y);
            Expect(d == Direction::Up ? after >= before : after <= before, routine,
                   d == Direction::Up ? "a deposit darkened a pixel" : "a decay brightened a pixel");
        }
}

// Sixteen single rotations restore the word, so only positions % 16 matters. Word 0x0001 after 17
// positions: k = 1, the right shift gives 0, the left shift 0x8000, and the result is 0x8000.
std::uint16_t RotatedRight(std::uint16_t word, int positions)
{
    const int k = positions % 16;
    // The shifts work on int; the largest left shift, 0xFFFF << 15, still fits. The cast drops
    // what was moved above bit 15.
    return static_cast<std::uint16_t>(k == 0 ? word : (word >> k) | (word << (16 - k)));
}

// ---------------------------------------------------------------- solid lines, grid

// A straight run of pixels along a row (horizontal) or a column: `at` is the row or
// column, `from` and `to` its ends in either order.
struct Span {
    bool vertical;
    int at, from, to;

    // Both ends count: 3 to 3 is one position, 7 to 2 is six. CallLinePattern() rotates its
    // expected word by this number.
    int positions() const { return std::abs(to - from) + 1; }
    void Allow(GuardedPicture& pic) const
    {
        // The ends are sorted for this walk only; the routine under test gets them in the order in
        // which they were picked.
        for (int i = std::min(from, to); i <= std::max(from, to); ++i)
            vertical ? pic.Allow(at, i) : pic.Allow(i, at);
    }
};

// The two ends are picked independently, so runs go left, go right, or are a single pixel.
Span PickHSpan(Input& in, const GuardedPicture& pic)
{
    const int y = Pick(in, 0, pic.height() - 1);
    const int x1 = Pick(in, 0, pic.width() - 1);
    const int x2 = Pick(in, 0, pic.width() - 1);
    return {false, y, x1, x2};
}

// Precondition: two rows at least, since a column is walked through the stride.
Span PickVSpan(Input& in, const GuardedPicture& pic)
{
    // Here `at` is the column. CallVLine() and CallLinePattern() keep the precondition by
    // returning false when the height is below 2.
    const int x = Pick(in, 0, pic.width() - 1);
    const int y1 = Pick(in, 0, pic.height() - 1);
    const int y2 = Pick(in, 0, pic.height() - 1);
    return {true, x, y1, y2};
}

// The other callers follow the same order: draw the arguments, Begin(), name the footprint with
// Allow(), run the routine, Check(). Allow() has to come before Check(), which judges the changes
// by it. The result is true when the routine ran and false when the picture cannot take it.
bool CallHLine(Input& in, GuardedPicture& pic)
{
    const Span s = PickHSpan(in, pic);
    const auto colour = in.ConsumeIntegral<std::uint16_t>();
    pic.Begin();
    s.Allow(pic);
    // The row stands between the two ends here, whereas VLine() takes its column first.
    raster::HLine(pic.rows(), s.from, s.at, s.to, colour);
    pic.Check("HLine");
    return true;
}

bool CallVLine(Input& in, GuardedPicture& pic)
{
    // Refused before any argument is drawn, so the bytes stay available to the next call.
    if (pic.height() < 2)
        return false;
    const Span s = PickVSpan(in, pic);
    const auto colour = in.ConsumeIntegral<std::uint16_t>();
    pic.Begin();
    s.Allow(pic);
    raster::VLine(pic.rows(), s.at, s.from, s.to, colour);
    pic.Check("VLine");
    return true;
}

// Grid positions along one direction: step (size - 1) / (count - 1) rounded to single
// precision, accumulated in single precision while size > a, position a + 0.5
// truncated; positions at or beyond the size are not drawn. Counts are kept at most
// a few times the size, so the step stays well above the accumulator's resolution.
std::vector<int> GridPositions(int size, int count)
{
    // Size 10 and count 3 give step 4.5: a runs 0, 4.5, 9 and the positions are 0, 5, 9; the next
    // a, 13.5, ends the loop.
    std::vector<int> positions;
    // A count of 1 would divide by zero and a count of 0 would step backwards. Both yield no
    // positions, so DrawGrid() may not draw any line in that direction.
    if (count < 2)
        return positions;
    const auto step = static_cast<float>(static_cast<double>(size - 1) / (count - 1));
    float a = 0.0f;
    // With size 1 the step is 0 and a never reaches the size, so `guard` ends the loop after count
    // + 2 turns. Position 0 is then listed several times, which does no harm to a footprint.
    for (int guard = 0; static_cast<double>(size) > a && guard <= count + 1; ++guard) {
        const auto p = static_cast<int>(static_cast<double>(a) + 0.5);
        // Rounding can reach the size itself. Size 3 and count 5 give step 0.5, and a = 2.5
        // becomes position 3, which is dropped.
        if (p < size)
            positions.push_back(p);
        // The sum is rounded to float at each turn, so the rounding error builds up. Multiplying
        // the step by an index instead could put a line one pixel away from where this sum puts
        // it.
        a = static_cast<float>(static_cast<double>(a) + step);
    }
    return positions;
}

bool CallDrawGrid(Input& in, GuardedPicture& pic)
{
    if (pic.height() < 2)
        return false;
    // The low end includes 0 and 1, which draw nothing in that direction; the high end asks for
    // more lines than there are pixels, so positions repeat.
    const int vcount = Pick(in, 0, 4 * pic.width() + 2);
    const int hcount = Pick(in, 0, 4 * pic.height() + 2);
    const auto colour = in.ConsumeIntegral<std::uint16_t>();
    pic.Begin();
    // hcount spaces full-width rows down the height, and vcount below spaces full-height columns
    // across the width. The footprint is the union of both.
    for (const int r : GridPositions(pic.height(), hcount))
        for (int x = 0; x < pic.width(); ++x)
            pic.Allow(x, r);
    for (const int c : GridPositions(pic.width(), vcount))
        for (int y = 0; y < pic.height(); ++y)
            pic.Allow(c, y);
    // Height comes before width here, but the count of columns before the count of rows.
    raster::DrawGrid(pic.rows(), pic.height(), pic.width(), vcount, hcount, colour);
    pic.Check("DrawGrid");
    return true;
}

// ---------------------------------------------------------------- whole picture

// Every pixel of the run may change, none may grow brighter.
struct WholePictureRoutine {
    const char* name;
    // One signature for all the routines in the table; those without an amount ignore the last
    // argument.
    void (*call)(RowTable, std::int32_t height, std::int32_t width, std::int32_t amount);
};

// The lambdas capture nothing, so they convert to plain function pointers. They drop the amount,
// which the two mask routines do not take.
constexpr std::array<WholePictureRoutine, 3> kWholePicture = {{
    {"Fade", raster::Fade},
    {"DecayMask31",
     [](RowTable r, std::int32_t h, std::int32_t w, std::int32_t) { raster::DecayMask31(r, h, w); }},
    {"DecayMask63",
     [](RowTable r, std::int32_t h, std::int32_t w, std::int32_t) { raster::DecayMask63(r, h, w); }},
}};

bool CallWholePicture(Input& in, GuardedPicture& pic)
{
    // As in CallHistogram(), the routine works on the picture as one run, so only a flat() layout
    // is accepted.
    if (!pic.flat())
        return false;
    const auto& routine = kWholePicture[in.ConsumeIntegralInRange<std::size_t>(0, kWholePicture.size() - 1)];
    // Takes the full 32-bit range, negative amounts included, and the result still may not
    // brighten a pixel. It is drawn for the mask routines too, so every routine uses up the input
    // alike.
    const auto amount = in.ConsumeIntegral<std::int32_t>();
    pic.Begin();
    pic.AllowAll();
    routine.call(pic.rows(), pic.height(), pic.width(), amount);
    pic.Check(routine.name);
    ExpectMonotone(pic, Direction::Down, routine.name);
    return true;
}

// ---------------------------------------------------------------- shaped footprints

// A fixed shape relative to its anchor (x, y); the anchor's allowed range follows
// from the shape's bounding box.
struct Shape {
    // Offsets (dx, dy) from the anchor. There must be at least one cell, because Extreme() starts
    // from the first.
    std::vector<std::pair<int, int>> cells;

    static Shape Rect(int w, int h) { return Rows({}, w, h); }

    // Rows 0 .. h-1 of width w, with cut[k] cells cut away at both ends of row k.
    static Shape Rows(std::initializer_list<int> cut, int w, int h)
    {
        Shape s;
        const std::vector<int> c(cut);
        for (int k = 0; k < h; ++k) {
            // Rows beyond the end of the list are not cut, which is how Rect() gets full rows from
            // an empty list. With cuts {2, 1, 0, 0, 1, 2} and width 6, row 0 keeps columns 2 and
            // 3, row 1 keeps 1 to 4, and row 2 all six.
            const int trim = k < static_cast<int>(c.size()) ? c[static_cast<std::size_t>(k)] : 0;
            for (int i = trim; i < w - trim; ++i)
                s.cells.emplace_back(i, k);
        }
        return s;
    }
    // Moves the cells against the anchor: Rect(3, 3).Shifted(-1, -1) covers -1 .. 1 both ways,
    // which puts the anchor in the middle.
    Shape Shifted(int dx, int dy) const
    {
        Shape s = *this;
        for (auto& c : s.cells)
            c = {c.first + dx, c.second + dy};
        return s;
    }
    // Plus sign whose centre is (cx, 0) relative to the anchor.
    static Shape Plus(int cx) { return Shape{{{cx, -1}, {cx - 1, 0}, {cx, 0}, {cx + 1, 0}, {cx, 1}}}; }

    int MinDx() const { return Extreme(&std::pair<int, int>::first, false); }
    int MaxDx() const { return Extreme(&std::pair<int, int>::first, true); }
    int MinDy() const { return Extreme(&std::pair<int, int>::second, false); }
    int MaxDy() const { return Extreme(&std::pair<int, int>::second, true); }

private:
    // The member pointer selects dx (first) or dy (second), so one loop serves all four bounds.
    int Extreme(int std::pair<int, int>::*field, bool max) const
    {
        int e = cells.front().*field;
        for (const auto& c : cells)
            e = max ? std::max(e, c.*field) : std::min(e, c.*field);
        return e;
    }
};

// Picks an anchor that keeps the shape inside the picture; false when it cannot fit.
bool PickAnchor(Input& in, const GuardedPicture& pic, const Shape& s, int& x, int& y)
{
    // A shape covering -1 .. 1 on a picture 10 wide gives x in 1 .. 8, so its outer cells land on
    // columns 0 and 9 at the extremes.
    const int xlo = -s.MinDx(), xhi = pic.width() - 1 - s.MaxDx();
    const int ylo = -s.MinDy(), yhi = pic.height() - 1 - s.MaxDy();
    // Tested before Pick(), which needs lo <= hi. On false nothing has been drawn from the input,
    // and x and y keep their values.
    if (xlo > xhi || ylo > yhi || (s.MaxDy() != s.MinDy() && pic.height() < 2))
        return false;
    x = Pick(in, xlo, xhi);
    y = Pick(in, ylo, yhi);
    return true;
}

using AnchoredRoutine = void (*)(RowTable, std::int32_t, std::int32_t, std::uint16_t);

// Describes one routine that draws relative to a point: how to call it, which pixels it may touch
// and which way it may move them.
struct Stamp {
    const char* name;
    AnchoredRoutine call;
    Shape shape;
    Direction direction;  // Up for deposits; stamps overwrite (no invariant)
    // `direction` is read only when this is true; for the other entries it is just a filler.
    bool monotone;
};

// Gives a routine with an 8-bit value the AnchoredRoutine signature. The routine is a template
// argument, so each instance is an ordinary function whose address fits the table. Only the low
// byte is passed on: 0x1234 arrives as 0x34.
template <void (*Routine)(RowTable, std::int32_t, std::int32_t, std::uint8_t)>
void EightBit(RowTable rows, std::int32_t x, std::int32_t y, std::uint16_t value)
{
    Routine(rows, x, y, static_cast<std::uint8_t>(value));
}

// Built on first use and kept, since the shapes own vectors. An entry's shape must cover each
// pixel its routine writes, or Check() reports a correct call; a shape that is too large would let
// stray writes pass.
const std::vector<Stamp>& Stamps()
{
    static const std::vector<Stamp> stamps = {
        {"PutPixel", raster::PutPixel, Shape::Rect(1, 1), Direction::Up, false},
        {"PutDot2x2", raster::PutDot2x2, Shape::Rect(2, 2), Direction::Up, false},
        {"PutCross", raster::PutCross, Shape::Plus(0), Direction::Up, false},
        {"PutDot3x3", raster::PutDot3x3, Shape::Rect(3, 3).Shifted(-1, -1), Direction::Up, false},
        {"PutGlowCross", raster::PutGlowCross, Shape::Plus(1), Direction::Up, false},
        {"PutDot4x4", EightBit<raster::PutDot4x4>, Shape::Rect(4, 4), Direction::Up, false},
        {"PutRound4x4", EightBit<raster::PutRound4x4>, Shape::Rows({1, 0, 0, 1}, 4, 4), Direction::Up, false},
        {"PutRound5x5", EightBit<raster::PutRound5x5>, Shape::Rows({1, 0, 0, 0, 1}, 5, 5), Direction::Up,
         false},
        {"PutDot6x6", EightBit<raster::PutDot6x6>, Shape::Rect(6, 6), Direction::Up, false},
        {"PutRound6x6", EightBit<raster::PutRound6x6>, Shape::Rows({2, 1, 0, 0, 1, 2}, 6, 6), Direction::Up,
         false},
        {"AddDot2x2", raster::AddDot2x2, Shape::Rect(2, 2), Direction::Up, true},
        // Columns x .. x+2, rows y-1 .. y+1.
        {"AddSoftDot3x3", raster::AddSoftDot3x3, Shape::Rect(3, 3).Shifted(0, -1), Direction::Up, true},
        {"AddCross", raster::AddCross, Shape::Plus(0), Direction::Up, true},
        {"AddPixel", raster::AddPixel, Shape::Rect(1, 1), Direction::Up, true},
        {"SubPixel", raster::SubPixel, Shape::Rect(1, 1), Direction::Down, true},
        {"XorPixel", raster::XorPixel, Shape::Rect(1, 1), Direction::Up, false},
        {"HalvePixel", raster::HalvePixel, Shape::Rect(1, 1), Direction::Up, false},
        {"DoublePixel", raster::DoublePixel, Shape::Rect(1, 1), Direction::Up, false},
        {"IncPixel",
         [](RowTable r, std::int32_t x, std::int32_t y, std::uint16_t) { raster::IncPixel(r, x, y); },
         Shape::Rect(1, 1), Direction::Up, true},
        {"DecPixel",
         [](RowTable r, std::int32_t x, std::int32_t y, std::uint16_t) { raster::DecPixel(r, x, y); },
         Shape::Rect(1, 1), Direction::Down, true},
        {"NegPixel",
         [](RowTable r, std::int32_t x, std::int32_t y, std::uint16_t) { raster::NegPixel(r, x, y); },
         Shape::Rect(1, 1), Direction::Up, false},
    };
    return stamps;
}

bool CallStamp(Input& in, GuardedPicture& pic)
{
    // The range follows the table's size, so a new entry is reached without a change here.
    const Stamp& s = Stamps()[in.ConsumeIntegralInRange<std::size_t>(0, Stamps().size() - 1)];
    const Shape& shape = s.shape;
    int x = 0, y = 0;
    if (!PickAnchor(in, pic, shape, x, y))
        return false;
    // All 16 bits vary, so routines that take a 16-bit value also see values above 255.
    const auto value = in.ConsumeIntegral<std::uint16_t>();
    pic.Begin();
    for (const auto& [dx, dy] : shape.cells)
        pic.Allow(x + dx, y + dy);
    s.call(pic.rows(), x, y, value);
    pic.Check(s.name);
    if (s.monotone)
        ExpectMonotone(pic, s.direction, s.name);
    return true;
}

bool CallGetPixel(Input& in, GuardedPicture& pic)
{
    const int x = Pick(in, 0, pic.width() - 1);
    const int y = Pick(in, 0, pic.height() - 1);
    // No Allow() follows, so the footprint is empty and a change to any pixel fails the check.
    pic.Begin();
    const std::int32_t v = raster::GetPixel(pic.rows(), x, y);
    pic.Check("GetPixel");
    Expect(v == pic.at(x, y), "GetPixel", "returned a value other than the pixel's");
    return true;
}

bool CallMapPixel(Input& in, GuardedPicture& pic)
{
    const int x = Pick(in, 0, pic.width() - 1);
    const int y = Pick(in, 0, pic.height() - 1);
    // Fewer than 256 bytes may be left; the resize fills up the rest, so that each pixel value 0
    // .. 255 has an entry.
    std::vector<std::uint8_t> table = in.ConsumeBytes<std::uint8_t>(256);
    table.resize(256, 0x5A);  // exactly 256 bytes: a read past them is caught
    pic.Begin();
    pic.Allow(x, y);
    raster::MapPixel(pic.rows(), x, y, table.data());
    pic.Check("MapPixel");
    // The index is the pixel's value before the call, since at() now holds the result.
    Expect(pic.at(x, y) == table[pic.Before(x, y)], "MapPixel", "result is not the table's entry");
    return true;
}

bool CallAddVBar4(Input& in, GuardedPicture& pic)
{
    // Below this width the range 0 .. width - 4 would be empty.
    if (pic.width() < 4)
        return false;
    const int x = Pick(in, 0, pic.width() - 4);
    int y1 = Pick(in, 0, pic.height() - 1);
    int y2 = Pick(in, 0, pic.height() - 1);
    // This routine is given its rows in rising order, unlike the line routines, which get their
    // ends either way round.
    if (y1 > y2)
        std::swap(y1, y2);
    const auto value = in.ConsumeIntegral<std::uint16_t>();
    pic.Begin();
    for (int y = y1; y <= y2; ++y)
        for (int dx = 0; dx < 4; ++dx)
            pic.Allow(x + dx, y);
    raster::AddVBar4(pic.rows(), x, y1, y2, value);
    pic.Check("AddVBar4");
    ExpectMonotone(pic, Direction::Up, "AddVBar4");
    return true;
}

// ---------------------------------------------------------------- patterned, shaded

// The pattern word must end rotated once per visited position.
bool CallLinePattern(Input& in, GuardedPicture& pic, bool vertical)
{
    if (vertical && pic.height() < 2)
        return false;
    const Span s = vertical ? PickVSpan(in, pic) : PickHSpan(in, pic);
    const auto colour = in.ConsumeIntegral<std::uint16_t>();
    // Kept apart from `pattern`, which the routine changes through the pointer, so that the end
    // state can be compared with it.
    const auto start = in.ConsumeIntegral<std::uint16_t>();
    raster::LinePattern pattern = start;
    const char* name = vertical ? "VLinePattern" : "HLinePattern";
    pic.Begin();
    s.Allow(pic);
    if (vertical)
        raster::VLinePattern(pic.rows(), s.at, s.from, s.to, colour, &pattern);
    else
        raster::HLinePattern(pic.rows(), s.from, s.at, s.to, colour, &pattern);
    pic.Check(name);
    // A run from 2 to 18 visits 17 positions and must leave the word rotated by one. The direction
    // of the run makes no difference.
    Expect(pattern == RotatedRight(start, s.positions()), name, "pattern word not rotated once per position");
    return true;
}

bool CallHLinePattern(Input& in, GuardedPicture& pic)
{
    return CallLinePattern(in, pic, false);
}

bool CallVLinePattern(Input& in, GuardedPicture& pic)
{
    return CallLinePattern(in, pic, true);
}

bool CallHLineShade(Input& in, GuardedPicture& pic)
{
    const Span s = PickHSpan(in, pic);
    // The parameters are 16 bits wide, but the shades are kept to 0 .. 255.
    const auto c1 = static_cast<std::uint16_t>(Pick(in, 0, 255));
    const auto c2 = static_cast<std::uint16_t>(Pick(in, 0, 255));
    pic.Begin();
    // With equal ends the footprint stays empty, so drawing even that one pixel would be reported.
    if (s.from != s.to)  // a run of one pixel draws nothing
        s.Allow(pic);
    raster::HLineShade(pic.rows(), s.from, s.at, s.to, c1, c2);
    pic.Check("HLineShade");
    return true;
}

// ---------------------------------------------------------------- lists

bool CallPlotColumns(Input& in, GuardedPicture& pic)
{
    const int n = Pick(in, 1, std::min(pic.width(), kMaxList));
    // Keeps x + n within the width: a list as long as the picture is wide can only start at column
    // 0.
    const int x = Pick(in, 0, pic.width() - n);
    std::vector<std::int32_t> rowList(static_cast<std::size_t>(n));
    for (auto& r : rowList)
        r = Pick(in, 0, pic.height() - 1);
    const auto colour = in.ConsumeIntegral<std::uint16_t>();
    pic.Begin();
    // Entry i is the row for column x + i, so each column of the run may change in one pixel only.
    for (int i = 0; i < n; ++i)
        pic.Allow(x + i, rowList[static_cast<std::size_t>(i)]);
    raster::PlotColumns(pic.rows(), rowList.data(), x, n, colour);
    pic.Check("PlotColumns");
    return true;
}

// Records and the exact-size list of their addresses. Points either jump anywhere in
// the picture or walk to an 8-connected neighbour (the chains the polylines expect).
template <class Record>
struct PointList {
    std::vector<Record> records;
    // Points into `records`, which therefore must not be resized once this is filled. A copied
    // PointList would still refer to the records of the original.
    std::vector<const Record*> list;

    PointList(Input& in, const GuardedPicture& pic, int n)
    {
        // Sized once, before any address is taken.
        records.resize(static_cast<std::size_t>(n));
        int x = Pick(in, 0, pic.width() - 1), y = Pick(in, 0, pic.height() - 1);
        for (auto& r : records) {
            if (in.ConsumeBool()) {
                x = Pick(in, 0, pic.width() - 1);
                y = Pick(in, 0, pic.height() - 1);
            } else {
                // The clamp can cancel a step at the border, and a step of 0, 0 is possible, so
                // successive points may coincide.
                x = std::clamp(x + Pick(in, -1, 1), 0, pic.width() - 1);
                y = std::clamp(y + Pick(in, -1, 1), 0, pic.height() - 1);
            }
            r.x = x;
            r.y = y;
        }
        for (const auto& r : records)
            list.push_back(&r);
        // Asks to drop the spare capacity that push_back() left, so that a read past the last
        // address leaves the block.
        list.shrink_to_fit();
    }

    void AllowAll(GuardedPicture& pic) const
    {
        // Only the listed points are allowed, not pixels between them. A polyline whose points
        // jump may therefore not fill the gap.
        for (const auto& r : records)
            pic.Allow(r.x, r.y);
    }
};

bool CallPlotPoints(Input& in, GuardedPicture& pic)
{
    PointList<raster::PointRec> points(in, pic, Pick(in, 1, kMaxList));
    const auto colour = in.ConsumeIntegral<std::uint16_t>();
    pic.Begin();
    points.AllowAll(pic);
    raster::PlotPoints(pic.rows(), points.list.data(), static_cast<std::int32_t>(points.list.size()), colour);
    pic.Check("PlotPoints");
    return true;
}

bool CallPlotPointsColored(Input& in, GuardedPicture& pic)
{
    PointList<raster::ColorPointRec> points(in, pic, Pick(in, 1, kMaxList));
    // Set after the list was built; the routine sees the colours because the list holds addresses,
    // not copies.
    for (auto& r : points.records)
        r.colour = in.ConsumeIntegral<std::int32_t>();
    pic.Begin();
    points.AllowAll(pic);
    raster::PlotPointsColored(pic.rows(), points.list.data(), static_cast<std::int32_t>(points.list.size()));
    pic.Check("PlotPointsColored");
    return true;
}

bool CallPolyline(Input& in, GuardedPicture& pic, bool withStep)
{
    PointList<raster::PointRec> points(in, pic, Pick(in, 1, kMaxList));
    const auto colour = in.ConsumeIntegral<std::uint16_t>();
    raster::LinePattern pattern = in.ConsumeIntegral<std::uint16_t>();
    raster::PatternCarry carry = in.ConsumeIntegral<std::uint16_t>();
    // Drawn for both variants, so that they read the input alike; PolylinePattern() does not use
    // it.
    const auto step = in.ConsumeIntegral<std::uint16_t>();
    const auto n = static_cast<std::int32_t>(points.list.size());
    pic.Begin();
    points.AllowAll(pic);
    if (withStep) {
        raster::PolylinePatternStep(pic.rows(), points.list.data(), n, colour, &pattern, &carry, step);
        pic.Check("PolylinePatternStep");
    } else {
        raster::PolylinePattern(pic.rows(), points.list.data(), n, colour, &pattern, &carry);
        pic.Check("PolylinePattern");
    }
    return true;
}

bool CallPolylinePattern(Input& in, GuardedPicture& pic)
{
    return CallPolyline(in, pic, false);
}

bool CallPolylinePatternStep(Input& in, GuardedPicture& pic)
{
    return CallPolyline(in, pic, true);
}

bool CallCountPatternSteps(Input& in, GuardedPicture& pic)
{
    // Starts at two points, so there is at least one step to count.
    PointList<raster::PointRec> points(in, pic, Pick(in, 2, kMaxList));
    std::int64_t diagonal = 0;
    for (std::size_t i = 0; i + 1 < points.records.size(); ++i) {
        const auto& a = points.records[i];
        const auto& b = points.records[i + 1];
        // A step counts as diagonal when both coordinates change, be it to a neighbour or by a
        // jump.
        diagonal += (a.x != b.x && a.y != b.y) ? 1 : 0;
    }
    const auto n = static_cast<std::int32_t>(points.list.size());
    pic.Begin();
    const std::int32_t count = raster::CountPatternSteps(points.list.data(), n);
    pic.Check("CountPatternSteps");
    // Each diagonal step adds 27146 / 65536, about 0.414, to a start of one half. Five points with
    // three diagonals: 4 + (32768 + 81438) / 65536 = 4 + 1 = 5. No term is negative, so the
    // integer division is the floor.
    Expect(count == (n - 1) + (32768 + 27146 * diagonal) / 65536, "CountPatternSteps",
           "count differs from (n - 1) + floor((32768 + 27146 D) / 65536)");
    return true;
}

// ---------------------------------------------------------------- counters

// A run of 2 x 2 blocks in consecutive columns, each at its own row.
bool CallAddDots2x2(Input& in, GuardedPicture& pic)
{
    if (pic.height() < 2 || pic.width() < 2)
        return false;
    const int x = Pick(in, 0, pic.width() - 2);
    // The last block starts at column x + n - 1 and also covers x + n, which must stay below the
    // width. Width 10 and x = 6 allow three blocks, the last on columns 8 and 9. An empty list is
    // allowed too.
    const int n = Pick(in, 0, std::min(kMaxList, pic.width() - 1 - x));
    std::vector<std::int32_t> ys(static_cast<std::size_t>(n));
    for (auto& y : ys)
        y = Pick(in, 0, pic.height() - 2);
    const auto value = in.ConsumeIntegral<std::uint16_t>();
    pic.Begin();
    // Neighbouring blocks share a column and may overlap, so a pixel can receive the value twice.
    for (std::size_t k = 0; k < ys.size(); ++k)
        for (const auto& [dx, dy] : Shape::Rect(2, 2).cells)
            pic.Allow(x + static_cast<int>(k) + dx, ys[k] + dy);
    raster::AddDots2x2(pic.rows(), ys, x, value);
    pic.Check("AddDots2x2");
    ExpectMonotone(pic, Direction::Up, "AddDots2x2");
    return true;
}

// The counter of key k is byte x + k of the run that starts at entry 0.
bool CallHistogram(Input& in, GuardedPicture& pic)
{
    if (!pic.flat())
        return false;
    const int run = pic.width() * pic.height();
    const int routine = Pick(in, 0, 3);
    // The start may lie before the run; the keys make up for it. With a run of 960 and x = -64 the
    // keys are 64 .. 1023, so x + k stays in 0 .. 959. The same bounds keep each key within 16
    // bits.
    const int x = Pick(in, -64, run - 1);
    const int n = Pick(in, 1, kMaxList);
    std::vector<std::uint16_t> keys(static_cast<std::size_t>(n));
    for (auto& k : keys)
        k = static_cast<std::uint16_t>(Pick(in, std::max(0, -x), run - 1 - x));
    const auto value = in.ConsumeIntegral<std::uint16_t>();
    pic.Begin();
    // Keys may repeat, in which case one counter is changed several times.
    for (const auto k : keys)
        pic.AllowRun(static_cast<std::size_t>(x + k));
    using Counter = void (*)(RowTable, const std::uint16_t*, std::int32_t, std::int32_t, std::uint16_t);
    // The order matters: even entries raise counters and odd ones lower them, and the direction
    // check below relies on that parity.
    static constexpr std::array<std::pair<const char*, Counter>, 4> kCounters = {{
        {"HistInc", [](RowTable r, const std::uint16_t* k, std::int32_t at, std::int32_t count,
                       std::uint16_t) { raster::HistInc(r, k, at, count); }},
        {"HistDec", [](RowTable r, const std::uint16_t* k, std::int32_t at, std::int32_t count,
                       std::uint16_t) { raster::HistDec(r, k, at, count); }},
        {"HistAdd", raster::HistAdd},
        {"HistSub", raster::HistSub},
    }};
    const auto& [name, counter] = kCounters[static_cast<std::size_t>(routine)];
    counter(pic.rows(), keys.data(), x, n, value);
    pic.Check(name);
    ExpectMonotone(pic, routine % 2 == 0 ? Direction::Up : Direction::Down, name);
    return true;
}

// ---------------------------------------------------------------- driver

using Caller = bool (*)(Input&, GuardedPicture&);

// Repeated entries raise the odds of callers that stand for several routines: CallStamp has 5 of
// the 25 places and CallWholePicture 3. Adding or moving entries changes which calls a saved input
// makes.
constexpr std::array<Caller, 25> kCallers = {
    CallHLine,
    CallVLine,
    CallDrawGrid,
    CallWholePicture,
    CallWholePicture,
    CallWholePicture,
    CallStamp,
    CallStamp,
    CallStamp,
    CallStamp,
    CallGetPixel,
    CallMapPixel,
    CallAddVBar4,
    CallHLinePattern,
    CallVLinePattern,
    CallHLineShade,
    CallPlotColumns,
    CallPlotPoints,
    CallPlotPointsColored,
    CallPolylinePattern,
    CallPolylinePatternStep,
    CallCountPatternSteps,
    CallHistogram,
    CallStamp,
    CallAddDots2x2,
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // The provider takes numbers from the end of the data and byte strings from the front, so the
    // starting pixels come from the front and the choices from the back.
    Input in(data, size);
    const int width = in.ConsumeIntegralInRange<int>(1, kMaxWidth);
    const int height = in.ConsumeIntegralInRange<int>(1, kMaxHeight);
    // The range has to match the values of Layout, as the cast checks nothing.
    const auto layout = static_cast<Layout>(in.ConsumeIntegralInRange<int>(0, 2));
    const auto guard = in.ConsumeIntegral<std::uint8_t>();
    GuardedPicture pic(width, height, layout, guard);

    // The number of pixels taken from the input is itself picked, so that bytes can be left over
    // for the calls.
    const std::vector<std::uint8_t> start = in.ConsumeBytes<std::uint8_t>(
        in.ConsumeIntegralInRange<std::size_t>(0, static_cast<std::size_t>(width) * height));
    // Pixels beyond the given ones get 37 i + 11 modulo 256, so pixel 10 is 381 - 256 = 125. The
    // same input thus always starts from the same picture.
    std::size_t i = 0;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x, ++i)
            pic.at(x, y) = i < start.size() ? start[i] : static_cast<std::uint8_t>(i * 37u + 11u);

    // The picture is not reset between calls, so each routine works on what the earlier ones left.
    // The caller's result is ignored: a refused call just uses up its turn.
    for (int call = 0; call < kMaxCalls && in.remaining_bytes() > 0; ++call)
        kCallers[in.ConsumeIntegralInRange<std::size_t>(0, kCallers.size() - 1)](in, pic);
    return 0;
}
