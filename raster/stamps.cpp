// Marker stamps. Each shape is a constexpr list of per-row runs; one template
// unrolls the list at compile time into a straight run of stores, so a stamp
// costs one row lookup, one stride read and one or two stores per row.

#include "stamps.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstring>
#include <utility>

#include "pixel_math.h"

namespace raster {

namespace {

constexpr std::array<std::array<std::uint8_t, 8>, 256> MakeFillTable()
{
    std::array<std::array<std::uint8_t, 8>, 256> table{};
    for (std::size_t v = 0; v < table.size(); ++v)
        table[v].fill(static_cast<std::uint8_t>(v));
    return table;
}

}  // namespace

constinit const std::array<std::array<std::uint8_t, 8>, 256> FillTable = MakeFillTable();

namespace {

// One row of a footprint: `length` pixels from column x + `column`.
struct Run {
    std::int8_t column;
    std::uint8_t length;
};

// A footprint: runs[k] lies in row y + bottom + k.
template <std::size_t Rows>
struct Shape {
    std::int8_t bottom;
    std::array<Run, Rows> runs;
};

constexpr Shape<1> kPixel{0, {{{0, 1}}}};
constexpr Shape<2> kDot2x2{0, {{{0, 2}, {0, 2}}}};
constexpr Shape<3> kCross{-1, {{{0, 1}, {-1, 3}, {0, 1}}}};
constexpr Shape<3> kDot3x3{-1, {{{-1, 3}, {-1, 3}, {-1, 3}}}};
constexpr Shape<4> kDot4x4{0, {{{0, 4}, {0, 4}, {0, 4}, {0, 4}}}};
constexpr Shape<4> kRound4x4{0, {{{1, 2}, {0, 4}, {0, 4}, {1, 2}}}};
constexpr Shape<5> kRound5x5{0, {{{1, 3}, {0, 5}, {0, 5}, {0, 5}, {1, 3}}}};
constexpr Shape<6> kDot6x6{0, {{{0, 6}, {0, 6}, {0, 6}, {0, 6}, {0, 6}, {0, 6}}}};
constexpr Shape<6> kRound6x6{0, {{{2, 2}, {1, 4}, {0, 6}, {0, 6}, {1, 4}, {2, 2}}}};

// A pixel value repeated in all eight bytes: every run of a stamp is copied from
// its low bytes, so all pieces of a run hold the same value.
using FillWord = std::uint64_t;

// Writes `Length` (at most 7) pixels at `dst` with at most three stores: 4, 2 and
// 1 bytes of `fill`, as the length needs.
template <std::size_t Length>
void StoreRun(std::uint8_t* dst, FillWord fill)
{
    static_assert(Length > 0 && Length < 8);
    constexpr std::size_t kWide = Length & 4, kPair = Length & 2;
    if constexpr (kWide != 0) {
        const auto piece = static_cast<std::uint32_t>(fill);
        std::memcpy(dst, &piece, sizeof piece);
    }
    if constexpr (kPair != 0) {
        const auto piece = static_cast<std::uint16_t>(fill);
        std::memcpy(dst + kWide, &piece, sizeof piece);
    }
    if constexpr ((Length & 1) != 0)
        dst[kWide + kPair] = static_cast<std::uint8_t>(fill);
}

// Writes `shape` anchored at (x, y). Looks up only the bottom row and reads the
// stride only when the shape has more than one row; the runs unroll at compile
// time into a straight sequence of stores.
template <const auto& shape>
void Stamp(RowTable rows, std::int32_t x, std::int32_t y, FillWord fill)
{
    constexpr std::size_t kRows = shape.runs.size();
    std::uint8_t* const bottom = detail::PixelAt(rows, x, y + shape.bottom);
    std::ptrdiff_t stride = 0;
    if constexpr (kRows > 1)
        stride = detail::Stride(rows);
    [&]<std::size_t... k>(std::index_sequence<k...>)
    {
        (StoreRun<shape.runs[k].length>(
             bottom + static_cast<std::ptrdiff_t>(k) * stride + shape.runs[k].column, fill),
         ...);
    }
    (std::make_index_sequence<kRows>{});
}

// The fill word of the stamps that take a 16-bit value, computed.
FillWord Replicated(std::uint16_t value)
{
    return FillWord{detail::LowByte(value)} * 0x0101010101010101u;
}

// The fill word of the table-filled stamps: one read of FillTable.
FillWord FromTable(std::uint8_t value)
{
    FillWord word;
    std::memcpy(&word, FillTable[value].data(), sizeof word);
    return word;
}

// How far the glow's arms stay below its centre.
constexpr std::uint8_t kGlowDrop = 18;

}  // namespace

void PutPixel(RowTable rows, std::int32_t x, std::int32_t y, std::uint16_t value)
{
    Stamp<kPixel>(rows, x, y, Replicated(value));
}

void PutDot2x2(RowTable rows, std::int32_t x, std::int32_t y, std::uint16_t value)
{
    Stamp<kDot2x2>(rows, x, y, Replicated(value));
}

void PutCross(RowTable rows, std::int32_t x, std::int32_t y, std::uint16_t value)
{
    Stamp<kCross>(rows, x, y, Replicated(value));
}

void PutDot3x3(RowTable rows, std::int32_t x, std::int32_t y, std::uint16_t value)
{
    Stamp<kDot3x3>(rows, x, y, Replicated(value));
}

void PutGlowCross(RowTable rows, std::int32_t x, std::int32_t y, std::uint16_t value)
{
    const std::uint8_t v = detail::LowByte(value);
    std::uint8_t* const below = detail::PixelAt(rows, x + 1, y - 1);
    const std::ptrdiff_t stride = detail::Stride(rows);
    below[stride] = v;
    if (v < kGlowDrop)
        return;
    const auto arm = static_cast<std::uint8_t>(v - kGlowDrop);
    for (std::uint8_t* p : {below, below + stride - 1, below + stride + 1, below + 2 * stride})
        *p = std::max(*p, arm);
}

void PutDot4x4(RowTable rows, std::int32_t x, std::int32_t y, std::uint8_t value)
{
    Stamp<kDot4x4>(rows, x, y, FromTable(value));
}

void PutRound4x4(RowTable rows, std::int32_t x, std::int32_t y, std::uint8_t value)
{
    Stamp<kRound4x4>(rows, x, y, FromTable(value));
}

void PutRound5x5(RowTable rows, std::int32_t x, std::int32_t y, std::uint8_t value)
{
    Stamp<kRound5x5>(rows, x, y, FromTable(value));
}

void PutDot6x6(RowTable rows, std::int32_t x, std::int32_t y, std::uint8_t value)
{
    Stamp<kDot6x6>(rows, x, y, FromTable(value));
}

void PutRound6x6(RowTable rows, std::int32_t x, std::int32_t y, std::uint8_t value)
{
    Stamp<kRound6x6>(rows, x, y, FromTable(value));
}

}  // namespace raster
