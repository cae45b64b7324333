// Saturating deposits: the 2 x 2 block, its run, the soft 3 x 3 dot, the cross
// and the four-wide bar.

#include <algorithm>
#include <cassert>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <span>

#include "deposits.h"
#include "pixel_math.h"

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#include <immintrin.h>
#endif

namespace raster {

namespace {

inline void Add(std::uint8_t& pixel, std::uint8_t v)
{
    pixel = detail::SaturatingAdd(pixel, v);
}

}  // namespace

void AddDot2x2(RowTable rows, std::int32_t x, std::int32_t y, std::uint16_t value)
{
    assert(rows != nullptr && x >= 0 && y >= 0);
    const std::uint8_t v = detail::LowByte(value);
    const std::ptrdiff_t stride = detail::Stride(rows);
    std::uint8_t* p = detail::PixelAt(rows, x, y);
    Add(p[0], v);
    Add(p[1], v);
    Add(p[stride], v);
    Add(p[stride + 1], v);
}

namespace {

// The blocks of AddDots2x2 one by one, the even ones first, then the odd ones:
// blocks of one pass lie two columns apart and share no pixel, so no load waits
// on the store of the block before it. The order does not change a pixel: n
// additions of v, each stopping at 255, give min(p + n v, 255) in any order.
void AddDotsOneByOne(RowTable rows, std::span<const std::int32_t> ys, std::int32_t x, std::uint8_t v,
                     std::ptrdiff_t stride)
{
    const std::uint32_t added = detail::RepeatByte(v);
    for (std::size_t start = 0; start < 2; ++start) {
        for (std::size_t k = start; k < ys.size(); k += 2) {
            std::uint8_t* p = detail::PixelAt(rows, x + static_cast<std::int32_t>(k), ys[k]);
            std::uint16_t rowY;  // the block's two pixels of row ys[k], then of the row after
            std::uint16_t rowY1;
            std::memcpy(&rowY, p, 2);
            std::memcpy(&rowY1, p + stride, 2);
            const std::uint32_t sum = detail::SaturatingAddBytes(rowY | (std::uint32_t{rowY1} << 16), added);
            rowY = static_cast<std::uint16_t>(sum);
            rowY1 = static_cast<std::uint16_t>(sum >> 16);
            std::memcpy(p, &rowY, 2);
            std::memcpy(p + stride, &rowY1, 2);
        }
    }
}

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
// Blocks per group of the row walk: their 64 columns fill one 64-byte vector.
constexpr std::size_t kGroupBlocks = 63;
// A group whose rows span more than this is cheaper one block at a time.
constexpr std::int32_t kMostRowsApart = 96;
// The rows of a group above its lowest, and the row walk's place, fit a byte.
static_assert(kMostRowsApart + 1 < 256);

// (Here and below, the zero-masked forms of intrinsics with every lane selected:
// GCC 12 warns on the undefined pass-through operand of the plain ones.)

// The two folds of Reduce, lane by lane.
struct Least {
    __attribute__((target("avx2"))) static __m256i Of(__m256i a, __m256i b) { return _mm256_min_epi32(a, b); }
    __attribute__((target("avx2"))) static __m128i Of(__m128i a, __m128i b) { return _mm_min_epi32(a, b); }
};
struct Greatest {
    __attribute__((target("avx2"))) static __m256i Of(__m256i a, __m256i b) { return _mm256_max_epi32(a, b); }
    __attribute__((target("avx2"))) static __m128i Of(__m128i a, __m128i b) { return _mm_max_epi32(a, b); }
};

// The least or the greatest of sixteen lanes: halves folded down to one lane.
template <class Fold>
__attribute__((target("avx512f,avx512bw"))) std::int32_t Reduce(__m512i v)
{
    const __m256i m =
        Fold::Of(_mm512_maskz_extracti64x4_epi64(0xFF, v, 0), _mm512_maskz_extracti64x4_epi64(0xFF, v, 1));
    __m128i h = Fold::Of(_mm256_castsi256_si128(m), _mm256_extracti128_si256(m, 1));
    h = Fold::Of(h, _mm_shuffle_epi32(h, 0x4E));
    h = Fold::Of(h, _mm_shuffle_epi32(h, 0xB1));
    return _mm_cvtsi128_si32(h);
}

// Up to 63 blocks of AddDots2x2 (block k at column x + k) row by row: for each row
// r from the lowest block's to the row above the highest's, the blocks at rows r
// and r - 1 add v to their left pixels (lane k of a vector over columns x ..
// x + 63) and to their right ones (lane k + 1), with masked byte operations that
// touch no other pixel. Returns false, having changed nothing, when the rows
// span more than kMostRowsApart. Cost: the rows spanned, a dozen vector
// operations each.
__attribute__((target("avx512f,avx512bw"))) bool AddDotsByRows(RowTable rows,
                                                               std::span<const std::int32_t> ys,
                                                               std::int32_t x, std::uint8_t v,
                                                               std::ptrdiff_t stride)
{
    const std::size_t n = ys.size();
    assert(n >= 1 && n <= kGroupBlocks);
    constexpr __mmask16 kAll = 0xFFFF;
    // The rows in four vectors of sixteen; lanes past the last block repeat the first.
    __m512i row[4];
    const __m512i first = _mm512_set1_epi32(ys[0]);
    for (std::size_t g = 0; g < 4; ++g) {
        const std::size_t from = 16 * g;
        const std::size_t count = from < n ? std::min<std::size_t>(16, n - from) : 0;
        const auto lanes = static_cast<__mmask16>((1u << count) - 1u);
        row[g] = _mm512_mask_loadu_epi32(first, lanes, ys.data() + (from < n ? from : 0));
    }
    const std::int32_t lowest = Reduce<Least>(_mm512_maskz_min_epi32(
        kAll, _mm512_maskz_min_epi32(kAll, row[0], row[1]), _mm512_maskz_min_epi32(kAll, row[2], row[3])));
    const std::int32_t highest = Reduce<Greatest>(_mm512_maskz_max_epi32(
        kAll, _mm512_maskz_max_epi32(kAll, row[0], row[1]), _mm512_maskz_max_epi32(kAll, row[2], row[3])));
    if (highest - lowest > kMostRowsApart)
        return false;
    // Each block's row above the lowest, one byte per lane.
    const __m512i low = _mm512_set1_epi32(lowest);
    __m128i bytes[4];
    for (std::size_t g = 0; g < 4; ++g)
        bytes[g] = _mm512_maskz_cvtepi32_epi8(kAll, _mm512_sub_epi32(row[g], low));
    const __m512i above = _mm512_maskz_inserti64x4(
        0xFF, _mm512_castsi256_si512(_mm256_inserti128_si256(_mm256_castsi128_si256(bytes[0]), bytes[1], 1)),
        _mm256_inserti128_si256(_mm256_castsi128_si256(bytes[2]), bytes[3], 1), 1);
    const __mmask64 blocks = _cvtu64_mask64((std::uint64_t{1} << n) - 1u);
    const __m512i added = _mm512_set1_epi8(static_cast<char>(v));
    const __m512i one = _mm512_set1_epi8(1);
    std::uint8_t* p = detail::PixelAt(rows, x, lowest);
    __m512i t = _mm512_setzero_si512();  // the row's place above the lowest, in every lane
    for (std::int32_t r = lowest; r <= highest + 1; ++r) {
        // Blocks at rows r and r - 1: (t - above) is 0 or 1 as an unsigned byte.
        const __mmask64 left = _mm512_mask_cmple_epu8_mask(blocks, _mm512_sub_epi8(t, above), one);
        const __mmask64 right = _kshiftli_mask64(left, 1);
        const __mmask64 touched = _kor_mask64(left, right);
        __m512i pixels = _mm512_maskz_loadu_epi8(touched, p);
        pixels = _mm512_mask_adds_epu8(pixels, left, pixels, added);
        pixels = _mm512_mask_adds_epu8(pixels, right, pixels, added);
        _mm512_mask_storeu_epi8(p, touched, pixels);
        t = _mm512_add_epi8(t, one);
        p += stride;  // past the last row only after it
    }
    return true;
}

bool RowWalkRunsHere()
{
    static const bool runs = [] {
        __builtin_cpu_init();
        return __builtin_cpu_supports("avx512f") != 0 && __builtin_cpu_supports("avx512bw") != 0;
    }();
    return runs;
}
#endif

}  // namespace

void AddDots2x2(RowTable rows, std::span<const std::int32_t> ys, std::int32_t x, std::uint16_t value)
{
    if (ys.empty())
        return;
    assert(rows != nullptr && x >= 0);
    const std::uint8_t v = detail::LowByte(value);
    const std::ptrdiff_t stride = detail::Stride(rows);
#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
    if (RowWalkRunsHere()) {
        for (std::size_t k = 0; k < ys.size(); k += kGroupBlocks) {
            const std::span<const std::int32_t> group = ys.subspan(k, std::min(kGroupBlocks, ys.size() - k));
            const std::int32_t column = x + static_cast<std::int32_t>(k);
            if (!AddDotsByRows(rows, group, column, v, stride))
                AddDotsOneByOne(rows, group, column, v, stride);
        }
        return;
    }
#endif
    AddDotsOneByOne(rows, ys, x, v, stride);
}

void AddSoftDot3x3(RowTable rows, std::int32_t x, std::int32_t y, std::uint16_t value)
{
    assert(rows != nullptr && x >= 0 && y >= 1);
    const std::uint8_t v = detail::LowByte(value);
    const std::uint8_t edge = v / 2;
    const std::uint8_t corner = v / 4;
    const std::ptrdiff_t stride = detail::Stride(rows);
    std::uint8_t* below = detail::PixelAt(rows, x, y - 1);  // lowest row of the footprint
    std::uint8_t* middle = below + stride;
    std::uint8_t* above = middle + stride;
    Add(middle[1], v);
    Add(below[1], edge);
    Add(middle[0], edge);
    Add(middle[2], edge);
    Add(above[1], edge);
    Add(below[0], corner);
    Add(below[2], corner);
    Add(above[0], corner);
    Add(above[2], corner);
}

void AddCross(RowTable rows, std::int32_t x, std::int32_t y, std::uint16_t value)
{
    const std::uint8_t v = detail::LowByte(value);
    const std::ptrdiff_t stride = detail::Stride(rows);
    std::uint8_t* const below = detail::PixelAt(rows, x, y - 1);
    std::uint8_t* const centre = below + stride;
    std::uint8_t* const above = centre + stride;
    for (std::uint8_t* pixel : {below, centre - 1, centre, centre + 1, above})
        *pixel = detail::SaturatingAdd(*pixel, v);
}

void AddVBar4(RowTable rows, std::int32_t x, std::int32_t y1, std::int32_t y2, std::uint16_t value)
{
    const std::uint8_t v = detail::LowByte(value);
    for (std::int32_t r = y2; r >= y1; --r) {
        std::uint8_t* const run = detail::PixelAt(rows, x, r);
        for (int k = 0; k < 4; ++k)
            run[k] = detail::SaturatingAdd(run[k], v);
    }
}

}  // namespace raster
