#include "app/sweep/gaussian.h"

#include <cmath>

#include "app/sweep/natural_log.h"

namespace sweep {

// Compiled with -O3 -fno-math-errno (see CMakeLists.txt): the passes below then
// run on vector lanes. Every operation in them is exact or correctly rounded
// (conversions, multiplications, sums, division, sqrt, and NaturalLog is made of
// such operations), so lanes and scalar code give the same bits.
#if defined(__x86_64__) && defined(__GNUC__) && !defined(__clang__)
#define VARNELLO_REFILL_TARGETS __attribute__((target_clones("arch=x86-64-v4", "arch=x86-64-v3", "default")))
#else
#define VARNELLO_REFILL_TARGETS
#endif

// Built for AVX-512, AVX2 and baseline x86-64; the loader picks the best the
// machine has. All three give the same bits.
VARNELLO_REFILL_TARGETS
void GaussianSource::Refill()
{
    generator_.Fill(raw_.data(), raw_.size());

    // Pass 1, every pair: u = 2 (k / 2^32) - 1 = (k - 2^31) / 2^31, exact either way,
    // and (k - 2^31) is k with its top bit flipped, read as a signed 32-bit integer.
    constexpr double kHalfUnit = 0x1p-31;
    for (std::size_t i = 0; i < kPairsPerBatch; ++i) {
        const double u1 = static_cast<std::int32_t>(raw_[2 * i] ^ 0x80000000u) * kHalfUnit;
        const double u2 = static_cast<std::int32_t>(raw_[2 * i + 1] ^ 0x80000000u) * kHalfUnit;
        pairU1_[i] = u1;
        pairS_[i] = u1 * u1 + u2 * u2;
    }
    // Pass 2, branch-free: every pair is written, the accepted ones advance the cursor.
    std::size_t count = 0;
    for (std::size_t i = 0; i < kPairsPerBatch; ++i) {
        const double s = pairS_[i];
        u1_[count] = pairU1_[i];
        s_[count] = s;
        count += static_cast<std::size_t>((s < 1.0) & (s != 0.0));
    }
    // Pass 3: the factors sqrt(-2 ln s / s).
    for (std::size_t k = 0; k < count; ++k)
        factor_[k] = std::sqrt(-2.0 * NaturalLog(s_[k]) / s_[k]);
    count_ = count;
    next_ = 0;
}

}  // namespace sweep
