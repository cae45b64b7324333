#include "point_lists.h"

#include "pixel_math.h"

namespace raster {
namespace {

using detail::LowByte;
using detail::PixelAt;
using detail::RotatePattern;

constexpr std::uint16_t kDiagonalWeight = 27146;  // round((sqrt 2 - 1) * 65536)
constexpr std::uint16_t kHalf = 0x8000;

// carry += amount, modulo 65536. True when the true sum exceeds 65535.
bool AddCarriesOut(std::uint16_t& carry, std::uint16_t amount)
{
    const unsigned sum = unsigned{carry} + amount;
    carry = static_cast<std::uint16_t>(sum);
    return sum > 0xFFFFu;
}

bool IsDiagonal(const PointRec& a, const PointRec& b)
{
    return a.x != b.x && a.y != b.y;
}

// Writes the colour at every point, entry n-1 first and entry 0 last.
template <typename Record, typename ColourOf>
void PlotBackward(RowTable rows, const Record* const* points, std::int32_t n, ColourOf colourOf)
{
    if (n <= 0)
        return;
    for (std::int32_t i = n - 1; i >= 0; --i) {
        const Record& p = *points[i];
        *PixelAt(rows, p.x, p.y) = colourOf(p);
    }
}

// The polyline walk shared by both patterned routines. `advance(pattern, carry)`
// handles one point: it moves the pattern on and returns true when the point is
// written. After each point but the last, a diagonal step adds the diagonal
// weight to the carry and, when that carries out, skips one pattern position.
template <typename Advance>
void WalkPolyline(RowTable rows, const PointRec* const* points, std::int32_t n, std::uint16_t colour,
                  LinePattern* pattern, PatternCarry* carry, Advance advance)
{
    if (n <= 0)
        return;
    const std::uint8_t value = LowByte(colour);
    LinePattern bits = *pattern;
    PatternCarry fraction = *carry;
    for (std::int32_t i = 0;; ++i) {
        const PointRec& p = *points[i];
        if (advance(bits, fraction))
            *PixelAt(rows, p.x, p.y) = value;
        if (i == n - 1)
            break;
        if (IsDiagonal(p, *points[i + 1]) && AddCarriesOut(fraction, kDiagonalWeight))
            RotatePattern(bits);
    }
    *pattern = bits;
    *carry = fraction;
}

}  // namespace

void PlotColumns(RowTable rows, const std::int32_t* rowList, std::int32_t x, std::int32_t n,
                 std::uint16_t colour)
{
    const std::uint8_t value = LowByte(colour);
    for (std::int32_t i = 0; i < n; ++i)
        *PixelAt(rows, x + i, rowList[i]) = value;
}

void PlotPoints(RowTable rows, const PointRec* const* points, std::int32_t n, std::uint16_t colour)
{
    const std::uint8_t value = LowByte(colour);
    PlotBackward(rows, points, n, [value](const PointRec&) { return value; });
}

void PlotPointsColored(RowTable rows, const ColorPointRec* const* points, std::int32_t n)
{
    PlotBackward(rows, points, n,
                 [](const ColorPointRec& p) { return LowByte(static_cast<std::uint32_t>(p.colour)); });
}

void PolylinePattern(RowTable rows, const PointRec* const* points, std::int32_t n, std::uint16_t colour,
                     LinePattern* pattern, PatternCarry* carry)
{
    WalkPolyline(rows, points, n, colour, pattern, carry,
                 [](LinePattern& bits, PatternCarry&) { return RotatePattern(bits); });
}

void PolylinePatternStep(RowTable rows, const PointRec* const* points, std::int32_t n, std::uint16_t colour,
                         LinePattern* pattern, PatternCarry* carry, std::uint16_t step)
{
    WalkPolyline(rows, points, n, colour, pattern, carry, [step](LinePattern& bits, PatternCarry& fraction) {
        const bool carriedOut = AddCarriesOut(fraction, step);
        // A 0 position holds until an addition of the step carries out.
        if (!carriedOut && (bits & 1u) == 0)
            return false;
        return RotatePattern(bits);
    });
}

std::int32_t CountPatternSteps(const PointRec* const* points, std::int32_t n)
{
    if (n < 2)
        return 0;
    std::int32_t count = 0;
    std::uint16_t fraction = kHalf;
    for (std::int32_t i = n - 2; i >= 0; --i) {
        ++count;
        if (IsDiagonal(*points[i], *points[i + 1]) && AddCarriesOut(fraction, kDiagonalWeight))
            ++count;
    }
    return count;
}

}  // namespace raster
