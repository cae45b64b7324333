#pragma once
// A few columns of every row set to one value, walked row by row: the vertical
// lines of DrawGrid. Internal to the kit; the tests reach both kernels.
//
// Rows 0 .. height - 1 lie at firstRow + k * stride (the stride may be negative).
// Afterwards every listed column of every row holds the value. A row is read at its
// listed columns first and written only where one of them differs, so a picture
// whose lines are already there is only read: the walk touches each cache line of
// the rows once, in address order, and dirties none. Cost per row: the reads of
// the listed columns (eight per gather on AVX2), and the writes when a column differs.

#include <cstddef>
#include <cstdint>

namespace raster::detail {

// Most columns a call may list.
inline constexpr std::size_t kMaxSetColumns = 64;

// Preconditions: height >= 1, count <= kMaxSetColumns, every column in 0 .. width - 1.
using ColumnSetKernel = void (*)(std::uint8_t* firstRow, std::ptrdiff_t stride, std::int32_t height,
                                 std::int32_t width, const std::int32_t* columns, std::size_t count,
                                 std::uint8_t value);

// One byte at a time: any processor.
void SetColumnsScalar(std::uint8_t* firstRow, std::ptrdiff_t stride, std::int32_t height, std::int32_t width,
                      const std::int32_t* columns, std::size_t count, std::uint8_t value);

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#define VARNELLO_GATHER_COLUMNS 1
// Eight columns per AVX2 gather of 32-bit words, each word lying wholly inside the
// row (the word ending at the column, or starting at it for columns 0 to 2).
// Further preconditions: the processor has AVX2; width >= 8.
void SetColumnsGather(std::uint8_t* firstRow, std::ptrdiff_t stride, std::int32_t height, std::int32_t width,
                      const std::int32_t* columns, std::size_t count, std::uint8_t value);
// The same with sixteen columns per AVX-512 gather (one per row for a grid of up to
// 16 vertical lines). Further preconditions: the processor has AVX-512 F; width >= 8.
void SetColumnsGather16(std::uint8_t* firstRow, std::ptrdiff_t stride, std::int32_t height,
                        std::int32_t width, const std::int32_t* columns, std::size_t count,
                        std::uint8_t value);
#endif

// The widest gather kernel the processor has (AVX-512, then AVX2) where the rows
// are wide enough, else the scalar one (the processor is checked once).
void SetColumns(std::uint8_t* firstRow, std::ptrdiff_t stride, std::int32_t height, std::int32_t width,
                const std::int32_t* columns, std::size_t count, std::uint8_t value);

}  // namespace raster::detail
