// The scan in AVX2 lanes: four values a vector, four vectors a step while
// nothing is of interest, then the step's first value of interest found four at
// a time. The comparisons are the scalar ones (ordered, false for a NaN; the
// absolute value compared with +inf for finiteness), so the answer is the
// scalar path's. Built for baseline x86-64 apart from the kernel, which only
// ScanPathRunsHere lets run.

#include "app/trigger/quiet_scan.h"

#if defined(__x86_64__)

#include <immintrin.h>

#include <bit>

namespace trigger::detail {

namespace {

struct Lanes {
    __m256d magnitude;
    __m256d infinity;
    __m256d fireUp;
    __m256d fireDown;
    __m256d armBelow;
    __m256d armAbove;
};

// All ones in each lane whose value is of interest.
__attribute__((target("avx2"))) inline __m256d OfInterest(__m256d v, const Lanes& l)
{
    const __m256d notFinite = _mm256_cmp_pd(_mm256_and_pd(v, l.magnitude), l.infinity, _CMP_NLT_UQ);
    const __m256d up =
        _mm256_or_pd(_mm256_cmp_pd(v, l.fireUp, _CMP_GE_OQ), _mm256_cmp_pd(v, l.armAbove, _CMP_GT_OQ));
    const __m256d down =
        _mm256_or_pd(_mm256_cmp_pd(v, l.fireDown, _CMP_LE_OQ), _mm256_cmp_pd(v, l.armBelow, _CMP_LT_OQ));
    return _mm256_or_pd(notFinite, _mm256_or_pd(up, down));
}

}  // namespace

__attribute__((target("avx2"))) std::size_t FirstOfInterestAvx2(std::span<const double> x,
                                                                const ScanThresholds& t)
{
    const Lanes l{_mm256_castsi256_pd(_mm256_set1_epi64x(0x7FFF'FFFF'FFFF'FFFF)),
                  _mm256_set1_pd(INFINITY),
                  _mm256_set1_pd(t.fireUp),
                  _mm256_set1_pd(t.fireDown),
                  _mm256_set1_pd(t.armBelow),
                  _mm256_set1_pd(t.armAbove)};
    const double* const p = x.data();
    const std::size_t n = x.size();
    std::size_t i = 0;
    for (; i + 16 <= n; i += 16) {
        const __m256d a = OfInterest(_mm256_loadu_pd(p + i), l);
        const __m256d b = OfInterest(_mm256_loadu_pd(p + i + 4), l);
        const __m256d c = OfInterest(_mm256_loadu_pd(p + i + 8), l);
        const __m256d d = OfInterest(_mm256_loadu_pd(p + i + 12), l);
        const __m256d any = _mm256_or_pd(_mm256_or_pd(a, b), _mm256_or_pd(c, d));
        if (_mm256_movemask_pd(any) != 0)
            break;
    }
    for (; i + 4 <= n; i += 4) {
        const int mask = _mm256_movemask_pd(OfInterest(_mm256_loadu_pd(p + i), l));
        if (mask != 0)
            return i + static_cast<std::size_t>(std::countr_zero(static_cast<unsigned>(mask)));
    }
    for (; i < n; ++i)
        if (IsOfInterest(p[i], t))
            return i;
    return n;
}

}  // namespace trigger::detail

#endif
