#include "app/trigger/event_sweep.h"

#include <array>
#include <cmath>

#if defined(__x86_64__)
#include <immintrin.h>
#endif

namespace trigger {

namespace {

constexpr std::int32_t kLastColumn = static_cast<std::int32_t>(kSweepColumns) - 1;

// The columns one at a time: o = phi + p_j, q = floor(o), f = o - q,
// v = s[q] when f = 0, else s[q] + f (s[q+1] - s[q]).
void ColumnsOneByOne(double phi, const double* positions, const double* s, double* columns)
{
    for (std::size_t j = 0; j < kSweepColumns; ++j) {
        const double o = phi + positions[j];
        const double q = std::floor(o);
        const double f = o - q;
        const auto i = static_cast<std::size_t>(q);
        const double v = s[i];
        columns[j] = f == 0.0 ? v : v + f * (s[i + 1] - v);
    }
}

#if defined(__x86_64__)
// The same four columns at a time, each operation rounded as above (no fused
// multiply-add: the target has none), so the values are the same bits. s[q+1]
// is read for every column and left out where f = 0; it lies within the
// window, which holds one value more than any sweep reads. Needs AVX2.
__attribute__((target("avx2"))) void ColumnsInLanes(double phi, const double* positions, const double* s,
                                                    double* columns)
{
    static_assert(kSweepColumns % 4 == 0);
    const __m256d phis = _mm256_set1_pd(phi);
    const __m256d zero = _mm256_setzero_pd();
    alignas(16) std::array<std::int32_t, 4> index{};
    for (std::size_t j = 0; j < kSweepColumns; j += 4) {
        const __m256d o = _mm256_add_pd(phis, _mm256_loadu_pd(positions + j));
        const __m256d q = _mm256_floor_pd(o);
        const __m256d f = _mm256_sub_pd(o, q);
        _mm_store_si128(reinterpret_cast<__m128i*>(index.data()), _mm256_cvttpd_epi32(q));
        const __m256d v = _mm256_set_pd(s[index[3]], s[index[2]], s[index[1]], s[index[0]]);
        const __m256d next =
            _mm256_set_pd(s[index[3] + 1], s[index[2] + 1], s[index[1] + 1], s[index[0] + 1]);
        const __m256d between = _mm256_add_pd(v, _mm256_mul_pd(f, _mm256_sub_pd(next, v)));
        const __m256d onSample = _mm256_cmp_pd(f, zero, _CMP_EQ_OQ);
        _mm256_storeu_pd(columns + j, _mm256_blendv_pd(between, v, onSample));
    }
}

bool ColumnsInLanesRunHere()
{
    // The runtime's feature bits include the operating system's consent to the
    // wider registers, not only the processor's.
    static const bool runs = [] {
        __builtin_cpu_init();
        return __builtin_cpu_supports("avx2") != 0;
    }();
    return runs;
}
#endif

}  // namespace

void ColumnValues(double phi, std::span<const double, kSweepColumns> positions,
                  std::span<const double> window, Columns& columns, ColumnPath path)
{
#if defined(__x86_64__)
    if (path == ColumnPath::Lanes && ColumnsInLanesRunHere()) {
        ColumnsInLanes(phi, positions.data(), window.data(), columns.data());
        return;
    }
#endif
    ColumnsOneByOne(phi, positions.data(), window.data(), columns.data());
}

double ColumnOffset(double phi, std::int32_t j, std::int64_t samples)
{
    return phi + static_cast<double>(std::int64_t{j} * (samples - 1)) / double{kLastColumn};
}

WaitingSweep SweepAt(std::int64_t base, double phi, std::int64_t samples)
{
    const double o = ColumnOffset(phi, kLastColumn, samples);
    const double q = std::floor(o);
    const auto reach = static_cast<std::int64_t>(q) + (o - q > 0.0 ? 1 : 0);
    return WaitingSweep{base, phi, base + reach};
}

ColumnReader::ColumnReader(std::int64_t samples) : window_(static_cast<std::size_t>(samples) + 2)
{
    for (std::int32_t j = 0; j <= kLastColumn; ++j)
        positions_[static_cast<std::size_t>(j)] = ColumnOffset(0.0, j, samples);
}

void ColumnReader::Columns(const WaitingSweep& sweep, const InstantRing& y, trigger::Columns& columns)
{
    // 0 + p rounds to p, so phi + p is ColumnOffset(phi, j, N).
    const std::size_t count = static_cast<std::size_t>(sweep.last - sweep.base + 1);
    y.CopyOut(sweep.base, std::span<double>(window_).first(count));
    ColumnValues(sweep.phi, positions_, window_, columns, ColumnPath::Lanes);
}

}  // namespace trigger
