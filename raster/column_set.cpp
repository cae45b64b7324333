// The row walk behind DrawGrid's vertical lines (see column_set.h).

#include "column_set.h"

#include <array>
#include <cassert>

#if defined(VARNELLO_GATHER_COLUMNS)
#include <immintrin.h>
#endif

namespace raster::detail {

namespace {

void WriteColumns(std::uint8_t* row, const std::int32_t* columns, std::size_t count, std::uint8_t value)
{
    for (std::size_t i = 0; i < count; ++i)
        row[columns[i]] = value;
}

}  // namespace

void SetColumnsScalar(std::uint8_t* firstRow, std::ptrdiff_t stride, std::int32_t height,
                      [[maybe_unused]] std::int32_t width, const std::int32_t* columns, std::size_t count,
                      std::uint8_t value)
{
    assert(height >= 1 && count <= kMaxSetColumns);
    std::uint8_t* row = firstRow;
    for (std::int32_t y = 0;;) {
        unsigned differ = 0;
        for (std::size_t i = 0; i < count; ++i)
            differ |= row[columns[i]] ^ value;
        if (differ != 0)
            WriteColumns(row, columns, count, value);
        if (++y == height)
            break;
        row += stride;  // only to rows that exist
    }
}

#if defined(VARNELLO_GATHER_COLUMNS)
__attribute__((target("avx2"))) void SetColumnsGather(std::uint8_t* firstRow, std::ptrdiff_t stride,
                                                      std::int32_t height,
                                                      [[maybe_unused]] std::int32_t width,
                                                      const std::int32_t* columns, std::size_t count,
                                                      std::uint8_t value)
{
    assert(height >= 1 && count <= kMaxSetColumns && width >= 8);
    if (count == 0)
        return;
    constexpr std::size_t kLanes = 8;
    constexpr std::size_t kMaxGroups = kMaxSetColumns / kLanes;
    // Per lane: the byte offset of a 32-bit word inside the row that holds the column,
    // and the shift that brings the column's byte to the bottom. A column c >= 3 is
    // the top byte of the word at c - 3; columns 0 to 2 are the bottom byte of the
    // word at c (inside the row since width >= 8). Lanes past the last column repeat
    // the group's first column.
    const std::size_t groups = (count + kLanes - 1) / kLanes;
    __m256i offset[kMaxGroups];  // (a std::array would drop the vector type's alignment attribute)
    __m256i shift[kMaxGroups];
    for (std::size_t g = 0; g < groups; ++g) {
        alignas(32) std::array<std::int32_t, kLanes> o{};
        alignas(32) std::array<std::int32_t, kLanes> s{};
        for (std::size_t lane = 0; lane < kLanes; ++lane) {
            const std::size_t i = g * kLanes + lane < count ? g * kLanes + lane : g * kLanes;
            const std::int32_t c = columns[i];
            assert(c >= 0 && c < width);
            o[lane] = c >= 3 ? c - 3 : c;
            s[lane] = c >= 3 ? 24 : 0;
        }
        offset[g] = _mm256_load_si256(reinterpret_cast<const __m256i*>(o.data()));
        shift[g] = _mm256_load_si256(reinterpret_cast<const __m256i*>(s.data()));
    }
    const __m256i want = _mm256_set1_epi32(value);
    const __m256i lowByte = _mm256_set1_epi32(0xFF);

    std::uint8_t* row = firstRow;
    for (std::int32_t y = 0;;) {
        __m256i differ = _mm256_setzero_si256();
        for (std::size_t g = 0; g < groups; ++g) {
            const __m256i words = _mm256_i32gather_epi32(reinterpret_cast<const int*>(row), offset[g], 1);
            const __m256i bytes = _mm256_and_si256(_mm256_srlv_epi32(words, shift[g]), lowByte);
            differ = _mm256_or_si256(differ, _mm256_xor_si256(bytes, want));
        }
        if (_mm256_testz_si256(differ, differ) == 0)
            WriteColumns(row, columns, count, value);
        if (++y == height)
            break;
        row += stride;  // only to rows that exist
    }
}

__attribute__((target("avx512f"))) void SetColumnsGather16(std::uint8_t* firstRow, std::ptrdiff_t stride,
                                                           std::int32_t height,
                                                           [[maybe_unused]] std::int32_t width,
                                                           const std::int32_t* columns, std::size_t count,
                                                           std::uint8_t value)
{
    assert(height >= 1 && count <= kMaxSetColumns && width >= 8);
    if (count == 0)
        return;
    constexpr std::size_t kLanes = 16;
    constexpr std::size_t kMaxGroups = kMaxSetColumns / kLanes;
    using Words = std::uint32_t __attribute__((vector_size(64)));
    // Offsets and shifts as in SetColumnsGather; lanes past the last column are left
    // out of the gather by its mask.
    const std::size_t groups = (count + kLanes - 1) / kLanes;
    __m512i offset[kMaxGroups];  // (a std::array would drop the vector type's alignment attribute)
    Words shift[kMaxGroups];
    std::array<__mmask16, kMaxGroups> lanes{};
    for (std::size_t g = 0; g < groups; ++g) {
        alignas(64) std::array<std::int32_t, kLanes> o{};
        Words s{};
        for (std::size_t lane = 0; lane < kLanes && g * kLanes + lane < count; ++lane) {
            const std::int32_t c = columns[g * kLanes + lane];
            assert(c >= 0 && c < width);
            o[lane] = c >= 3 ? c - 3 : c;
            s[lane] = c >= 3 ? 24 : 0;
            lanes[g] = static_cast<__mmask16>(lanes[g] | (1u << lane));
        }
        offset[g] = _mm512_load_si512(o.data());
        shift[g] = s;
    }

    const __m512i want = _mm512_set1_epi32(value);
    std::uint8_t* row = firstRow;
    if (groups == 1) {  // a grid's columns: one gather per row, the group held in registers
        const __m512i offset0 = offset[0];
        const Words shift0 = shift[0];
        const __mmask16 lanes0 = lanes[0];
        for (std::int32_t y = 0;;) {
            const auto words =
                reinterpret_cast<Words>(_mm512_mask_i32gather_epi32(want, lanes0, offset0, row, 1));
            const Words bytes = (words >> shift0) & 0xFFu;
            if (_mm512_cmpneq_epi32_mask(reinterpret_cast<__m512i>(bytes), want) != 0)
                WriteColumns(row, columns, count, value);
            if (++y == height)
                return;
            row += stride;  // only to rows that exist
        }
    }
    for (std::int32_t y = 0;;) {
        __mmask16 differ = 0;
        for (std::size_t g = 0; g < groups; ++g) {
            // Lanes outside the mask keep `want` and compare equal. (A fresh copy of
            // `want` for each gather also keeps the gathers of successive rows from
            // waiting on each other, and the shifts are vector operations: GCC 12 warns
            // on the undefined pass-through operand of the plain intrinsics.)
            const auto words =
                reinterpret_cast<Words>(_mm512_mask_i32gather_epi32(want, lanes[g], offset[g], row, 1));
            const Words bytes = (words >> shift[g]) & 0xFFu;
            differ |= _mm512_cmpneq_epi32_mask(reinterpret_cast<__m512i>(bytes), want);
        }
        if (differ != 0)
            WriteColumns(row, columns, count, value);
        if (++y == height)
            break;
        row += stride;  // only to rows that exist
    }
}
#endif

void SetColumns(std::uint8_t* firstRow, std::ptrdiff_t stride, std::int32_t height, std::int32_t width,
                const std::int32_t* columns, std::size_t count, std::uint8_t value)
{
#if defined(VARNELLO_GATHER_COLUMNS)
    static const ColumnSetKernel gather = []() -> ColumnSetKernel {
        __builtin_cpu_init();
        if (__builtin_cpu_supports("avx512f"))
            return &SetColumnsGather16;
        if (__builtin_cpu_supports("avx2"))
            return &SetColumnsGather;
        return nullptr;
    }();
    if (gather != nullptr && width >= 8) {
        gather(firstRow, stride, height, width, columns, count, value);
        return;
    }
#endif
    SetColumnsScalar(firstRow, stride, height, width, columns, count, value);
}

}  // namespace raster::detail
