#include "app/sweep/sweep_grid.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <vector>

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#include <immintrin.h>
#endif

#include "app/sweep/sweep.h"
#include "raster/raster.h"

namespace sweep {

namespace {

constexpr auto kColour = static_cast<std::uint8_t>(kGridColour);

// Where DrawSweepGrid puts its lines.
const std::vector<std::int32_t>& GridRows()
{
    static const std::vector<std::int32_t> rows =
        raster::GridLinePositions(kPictureHeight, kGridHorizontalLines);
    return rows;
}

const std::vector<std::int32_t>& GridColumns()
{
    static const std::vector<std::int32_t> columns =
        raster::GridLinePositions(kPictureWidth, kGridVerticalLines);
    return columns;
}

std::uintptr_t Address(const std::uint8_t* row)
{
    return reinterpret_cast<std::uintptr_t>(row);
}

std::ptrdiff_t Stride(raster::RowTable rows)
{
    return rows[1] - rows[0];
}

// Column c of the grid is touched by the blocks of columns c - 1 and c: colour 1
// again in the two rows of each.
void RestoreColumns(raster::RowTable rows, const SweepBlocks& blocks)
{
    const auto count = static_cast<std::int32_t>(blocks.rows.size());
    for (const std::int32_t c : GridColumns()) {
        for (std::int32_t k = c - 1 - blocks.firstColumn; k <= c - blocks.firstColumn; ++k) {
            if (k < 0 || k >= count)
                continue;
            const std::int32_t y = blocks.rows[static_cast<std::size_t>(k)];
            if (y < 0)
                continue;
            rows[y][c] = kColour;
            rows[y + 1][c] = kColour;
        }
    }
}

// The lowest and the highest row of the drawn blocks; highest < 0 when none is drawn.
struct RowSpan {
    std::uint32_t lowest;
    std::int32_t highest;
};

// A row that is not drawn is negative: as unsigned it is never the lowest.
RowSpan SpanOneByOne(std::span<const std::int32_t> rows)
{
    RowSpan span{UINT32_MAX, -1};
    for (const std::int32_t y : rows) {
        span.lowest = std::min(span.lowest, static_cast<std::uint32_t>(y));
        span.highest = std::max(span.highest, y);
    }
    return span;
}

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
// The same, eight rows at a time.
__attribute__((target("avx2"))) RowSpan SpanInLanes(std::span<const std::int32_t> rows)
{
    __m256i lowest = _mm256_set1_epi32(-1);
    __m256i highest = _mm256_set1_epi32(-1);
    std::size_t i = 0;
    for (; i + 8 <= rows.size(); i += 8) {
        const __m256i y = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(rows.data() + i));
        lowest = _mm256_min_epu32(lowest, y);
        highest = _mm256_max_epi32(highest, y);
    }
    alignas(32) std::array<std::uint32_t, 8> low{};
    alignas(32) std::array<std::int32_t, 8> high{};
    _mm256_store_si256(reinterpret_cast<__m256i*>(low.data()), lowest);
    _mm256_store_si256(reinterpret_cast<__m256i*>(high.data()), highest);
    RowSpan span = SpanOneByOne(rows.subspan(i));
    for (std::size_t lane = 0; lane < 8; ++lane) {
        span.lowest = std::min(span.lowest, low[lane]);
        span.highest = std::max(span.highest, high[lane]);
    }
    return span;
}

RowSpan SpanOf(std::span<const std::int32_t> rows)
{
    static const bool lanes = [] {
        __builtin_cpu_init();
        return __builtin_cpu_supports("avx2") != 0;
    }();
    return lanes ? SpanInLanes(rows) : SpanOneByOne(rows);
}
#else
RowSpan SpanOf(std::span<const std::int32_t> rows)
{
    return SpanOneByOne(rows);
}
#endif

// A grid row r is touched only by blocks at rows r - 1 and r, all of which lie
// between the lowest and the highest block: the grid rows in that span are
// written whole (their pixels that no block touched hold 1 already).
void RestoreRows(raster::RowTable rows, const SweepBlocks& blocks)
{
    const RowSpan span = SpanOf(blocks.rows);
    if (span.highest < 0)
        return;
    for (const std::int32_t r : GridRows()) {
        if (static_cast<std::uint32_t>(r) >= span.lowest && r <= span.highest + 1)
            std::memset(rows[r], kColour, kPictureWidth);
    }
}

// Every grid pixel written, none read: the picture DrawSweepGrid leaves, at
// the cost of the writes alone (a fade has lowered every grid pixel, so there
// is nothing to gain from reading them first).
void WriteWholeGrid(raster::RowTable rows)
{
    for (const std::int32_t r : GridRows())
        std::memset(rows[r], kColour, kPictureWidth);
    const std::vector<std::int32_t>& columns = GridColumns();
    for (std::int32_t y = 0; y < kPictureHeight; ++y) {
        std::uint8_t* row = rows[y];
        for (const std::int32_t c : columns)
            row[c] = kColour;
    }
}

}  // namespace

void GridKeeper::Drawn(raster::RowTable rows)
{
    known_ = true;
    bottomRow_ = Address(rows[0]);
    stride_ = Stride(rows);
}

bool GridKeeper::KnowsWhole(raster::RowTable rows) const
{
    if (!known_ || Address(rows[0]) != bottomRow_ || Stride(rows) != stride_)
        return false;
    const std::uint8_t* bottom = rows[0];
    const std::uint8_t* top = rows[kPictureHeight - 1];
    constexpr std::int32_t kRight = kPictureWidth - 1;
    return bottom[0] == kColour && bottom[kRight] == kColour && top[0] == kColour && top[kRight] == kColour;
}

void GridKeeper::Restore(raster::RowTable rows, const SweepBlocks& blocks, bool faded)
{
    // A fade has lowered every grid pixel, corners included.
    if (faded || !KnowsWhole(rows)) {
        WriteWholeGrid(rows);
        Drawn(rows);
        return;
    }
    RestoreColumns(rows, blocks);
    RestoreRows(rows, blocks);
}

}  // namespace sweep
