// Solid lines and the grid.

#include <array>
#include <cassert>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "column_set.h"
#include "lines.h"
#include "pixel_math.h"

namespace raster {

namespace {

// Endpoints in order and the pixel count |b - a| + 1, widened so that no pair of
// 32-bit coordinates overflows.
struct Span {
    std::int32_t first;
    std::size_t count;
};

Span Ordered(std::int32_t a, std::int32_t b)
{
    const std::int64_t lo = a < b ? a : b;
    const std::int64_t hi = a < b ? b : a;
    return {static_cast<std::int32_t>(lo), static_cast<std::size_t>(hi - lo) + 1};
}

// Walks the grid positions of one direction: step = (size - 1) / (count - 1) rounded
// once to single precision, accumulated in single precision from 0 while size > a,
// each position being a + 1/2 truncated. Calls draw(position) once per distinct
// position inside 0 .. size - 1.
//
// Out-of-contract arguments end cleanly: a count below 2 or a size below 1 draws
// nothing; a position equal to the size is skipped; once the accumulator stops
// growing (step 0, or a step below half a unit in the last place of a) every later
// position would repeat the last one, so the walk ends there. Repeated positions
// are drawn once: lines write, they do not add, so the picture is the same.
template <class Draw>
void ForEachGridPosition(std::int32_t size, std::int32_t count, Draw draw)
{
    if (count < 2 || size < 1)
        return;
    const float step =
        static_cast<float>(static_cast<double>(size - 1) / static_cast<double>(std::int64_t{count} - 1));
    const double limit = size;
    std::int64_t last = -1;
    float a = 0.0f;
    while (limit > static_cast<double>(a)) {
        // a < size <= 2^31, so a + 0.5 is exact in double and fits 64 bits.
        const auto position = static_cast<std::int64_t>(static_cast<double>(a) + 0.5);
        if (position < size && position != last) {
            draw(static_cast<std::int32_t>(position));
            last = position;
        }
        // A sum of two floats rounded once from double equals the float sum.
        const float next = static_cast<float>(static_cast<double>(a) + static_cast<double>(step));
        if (!(next > a))
            return;
        a = next;
    }
}

}  // namespace

void HLine(RowTable rows, std::int32_t x1, std::int32_t y, std::int32_t x2, std::uint16_t colour)
{
    assert(rows != nullptr && y >= 0);
    const Span span = Ordered(x1, x2);
    assert(span.first >= 0);
    std::memset(detail::PixelAt(rows, span.first, y), detail::LowByte(colour), span.count);
}

void VLine(RowTable rows, std::int32_t x, std::int32_t y1, std::int32_t y2, std::uint16_t colour)
{
    assert(rows != nullptr && x >= 0);
    const Span span = Ordered(y1, y2);
    assert(span.first >= 0);
    const std::uint8_t c = detail::LowByte(colour);
    std::uint8_t* p = detail::PixelAt(rows, x, span.first);
    *p = c;
    if (span.count == 1)
        return;  // one pixel: the stride (and a second table entry) is not needed
    const std::ptrdiff_t stride = detail::Stride(rows);
    for (std::size_t k = 1; k < span.count; ++k) {
        p += stride;
        *p = c;
    }
}

void DrawGrid(RowTable rows, std::int32_t height, std::int32_t width, std::int32_t vcount,
              std::int32_t hcount, std::uint16_t colour)
{
    if (height < 1 || width < 1)
        return;
    ForEachGridPosition(height, hcount, [&](std::int32_t row) { HLine(rows, 0, row, width - 1, colour); });

    // The vertical lines row by row, from the bottom row up, setting only the pixels
    // that differ (column_set.h): the same pixels as one VLine per column, since every
    // line writes the same colour. Far more columns than a grid has go column by column.
    std::array<std::int32_t, detail::kMaxSetColumns> columns{};
    std::size_t count = 0;
    bool tooMany = false;
    ForEachGridPosition(width, vcount, [&](std::int32_t column) {
        if (count < columns.size())
            columns[count++] = column;
        else
            tooMany = true;
    });
    if (tooMany) {
        ForEachGridPosition(width, vcount,
                            [&](std::int32_t column) { VLine(rows, column, 0, height - 1, colour); });
        return;
    }
    if (count == 0)
        return;
    assert(rows != nullptr);
    // One row needs no stride (nor a second table entry).
    const std::ptrdiff_t stride = height > 1 ? detail::Stride(rows) : 0;
    detail::SetColumns(rows[0], stride, height, width, columns.data(), count, detail::LowByte(colour));
}

std::vector<std::int32_t> GridLinePositions(std::int32_t size, std::int32_t count)
{
    std::vector<std::int32_t> positions;
    ForEachGridPosition(size, count, [&](std::int32_t position) { positions.push_back(position); });
    return positions;
}

}  // namespace raster
