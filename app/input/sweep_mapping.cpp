#include "app/input/sweep_mapping.h"

#include <array>
#include <cassert>
#include <cmath>

#if defined(__x86_64__)
#include <immintrin.h>
#endif

#include "app/sweep/sweep.h"
#include "raster/raster.h"

namespace input {

namespace {

constexpr std::int32_t kLastColumn = kColumns - 1;
constexpr std::int32_t kTopBlockRow = sweep::kPictureHeight - 2;

// p = j (N - 1) / 599: j (N - 1) is a whole number below 2^53, so only the
// division rounds.
double Position(std::int32_t j, std::size_t length)
{
    return static_cast<double>(static_cast<std::uint64_t>(j) * (length - 1)) / double{kLastColumn};
}

// s[i], or s[i] + f (s[i+1] - s[i]) between two values.
double Interpolate(std::span<const double> s, std::size_t i, double f)
{
    return f == 0.0 ? s[i] : s[i] + f * (s[i + 1] - s[i]);
}

// SampleRow of every value, one at a time.
void RowsOneByOne(std::span<const double, kColumns> values, const ValueRange& range, SampleRows rows)
{
    for (std::int32_t j = 0; j < kColumns; ++j)
        rows[j] = SampleRow(values[j], range);
}

#if defined(__x86_64__)
// SampleRow of every value, four at a time: the same operations in the same
// order, each rounded as in SampleRow, so the rows are the same. A value that is
// not finite gives an infinite or NaN `above`, which the bounds leave out; what
// is left out converts as -101, row kNotDrawn. Needs AVX (RowsInLanesRunHere).
__attribute__((target("avx"))) void RowsInLanes(std::span<const double, kColumns> values,
                                                const ValueRange& range, SampleRows rows)
{
    static_assert(kColumns % 4 == 0);
    static_assert(kNotDrawn == 100 - 101);
    const __m256d lo = _mm256_set1_pd(range.lo);
    const __m256d width = _mm256_set1_pd(range.hi - range.lo);
    const __m256d lowest = _mm256_set1_pd(-100.0);
    const __m256d highest = _mm256_set1_pd(kTopBlockRow - 100.0);
    const __m256d leftOut = _mm256_set1_pd(-101.0);
    for (std::int32_t j = 0; j < kColumns; j += 4) {
        const __m256d v = _mm256_loadu_pd(values.data() + j);
        const __m256d scaled = _mm256_div_pd(_mm256_mul_pd(_mm256_set1_pd(2.0), _mm256_sub_pd(v, lo)), width);
        const __m256d w = _mm256_add_pd(_mm256_set1_pd(-0.5), scaled);
        const __m256d above =
            _mm256_floor_pd(_mm256_add_pd(_mm256_mul_pd(_mm256_set1_pd(200.0), w), _mm256_set1_pd(0.5)));
        // Ordered comparisons: false for a NaN.
        const __m256d inside = _mm256_and_pd(_mm256_cmp_pd(above, lowest, _CMP_GE_OQ),
                                             _mm256_cmp_pd(above, highest, _CMP_LE_OQ));
        const __m128i row =
            _mm_add_epi32(_mm256_cvttpd_epi32(_mm256_blendv_pd(leftOut, above, inside)), _mm_set1_epi32(100));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(rows.data() + j), row);
    }
}

bool RowsInLanesRunHere()
{
    // The runtime's feature bits include the operating system's consent to the
    // wider registers, not only the processor's.
    static const bool runs = [] {
        __builtin_cpu_init();
        return __builtin_cpu_supports("avx") != 0;
    }();
    return runs;
}
#endif

// The rows of the 600 values of the columns. Cost: O(600), a division each.
void RowsOf(std::span<const double, kColumns> values, const ValueRange& range, SampleRows rows)
{
#if defined(__x86_64__)
    if (RowsInLanesRunHere()) {
        RowsInLanes(values, range, rows);
        return;
    }
#endif
    RowsOneByOne(values, range, rows);
}

}  // namespace

double SweepPosition(std::int32_t j, std::size_t length)
{
    assert(length >= 1 && j >= 0 && j <= kLastColumn);
    return Position(j, length);
}

double ColumnValue(std::span<const double> s, std::int32_t j)
{
    assert(!s.empty() && j >= 0 && j <= kLastColumn);
    const double p = Position(j, s.size());
    const double i = std::floor(p);
    return Interpolate(s, static_cast<std::size_t>(i), p - i);
}

std::int32_t SampleRow(double v, const ValueRange& range)
{
    if (!std::isfinite(v))
        return kNotDrawn;
    const double w = -0.5 + 2.0 * (v - range.lo) / (range.hi - range.lo);
    const double above = std::floor(200.0 * w + 0.5);  // rows above row 100
    // Compared as a double: far off the picture it does not fit an integer, and
    // a NaN (an infinite range) compares false.
    if (!(above >= -100.0 && above <= kTopBlockRow - 100.0))
        return kNotDrawn;
    return 100 + static_cast<std::int32_t>(above);
}

void SweepMapper::Map(std::span<const double> s, SampleRows rows)
{
    assert(!s.empty());
    if (s.size() != length_) {
        length_ = s.size();
        positions_.resize(kColumns);
        for (std::int32_t j = 0; j < kColumns; ++j) {
            const double p = Position(j, length_);
            const double i = std::floor(p);
            positions_[j] = ColumnPosition{static_cast<std::uint32_t>(i), p - i};
        }
    }
    // A sweep of 600 values is its own columns: p = j, f = 0.
    if (length_ == static_cast<std::size_t>(kColumns)) {
        RowsOf(s.first<kColumns>(), range_, rows);
        return;
    }
    std::array<double, kColumns> values;
    for (std::int32_t j = 0; j < kColumns; ++j)
        values[j] = Interpolate(s, positions_[j].i, positions_[j].f);
    RowsOf(values, range_, rows);
}

void DepositSweep(raster::RowTable picture, std::span<const std::int32_t, kColumns> rows)
{
    // Runs of drawn samples as runs of blocks; the last column on its own.
    std::int32_t j = 0;
    while (j < kLastColumn) {
        if (rows[j] == kNotDrawn) {
            ++j;
            continue;
        }
        std::int32_t end = j + 1;
        while (end < kLastColumn && rows[end] != kNotDrawn)
            ++end;
        raster::AddDots2x2(picture, rows.subspan(j, end - j), j, sweep::kSampleValue);
        j = end;
    }
    if (rows[kLastColumn] != kNotDrawn) {
        raster::AddPixel(picture, kLastColumn, rows[kLastColumn], sweep::kSampleValue);
        raster::AddPixel(picture, kLastColumn, rows[kLastColumn] + 1, sweep::kSampleValue);
    }
}

void DrawSweep(raster::RowTable picture, SweepMapper& mapper, std::span<const double> s,
               std::int32_t& sweepCount, const sweep::FadeRule& fade)
{
    std::array<std::int32_t, kColumns> rows;
    mapper.Map(s, rows);
    DepositSweep(picture, rows);
    sweep::FinishSweep(picture, sweepCount, fade);
}

void DrawSweep(raster::RowTable picture, SweepMapper& mapper, std::span<const double> s,
               std::int32_t& sweepCount, const sweep::FadeRule& fade, sweep::GridKeeper& grid)
{
    std::array<std::int32_t, kColumns> rows;
    mapper.Map(s, rows);
    DepositSweep(picture, rows);
    sweep::FinishSweep(picture, sweepCount, fade, sweep::SweepBlocks{0, rows}, grid);
}

}  // namespace input
