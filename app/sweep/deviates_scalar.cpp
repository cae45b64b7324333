// The scalar refill: plain loops over the batch, for any processor.

#include <array>
#include <cmath>
#include <cstdint>

#include "app/sweep/deviate_kernels.h"
#include "app/sweep/natural_log.h"

namespace sweep::detail {

std::size_t RefillScalar(Pcg32& generator, DeviateBatch& batch)
{
    constexpr std::size_t kPairs = DeviateBatch::kPairs;
    std::array<std::uint32_t, 2 * kPairs> raw{};
    generator.Fill(raw.data(), raw.size());

    // Pass 1, every pair: u = 2 (k / 2^32) - 1 = (k - 2^31) / 2^31, exact either way,
    // and (k - 2^31) is k with its top bit flipped, read as a signed 32-bit integer.
    constexpr double kHalfUnit = 0x1p-31;
    for (std::size_t i = 0; i < kPairs; ++i) {
        const double u1 = static_cast<std::int32_t>(raw[2 * i] ^ 0x80000000u) * kHalfUnit;
        const double u2 = static_cast<std::int32_t>(raw[2 * i + 1] ^ 0x80000000u) * kHalfUnit;
        batch.u1[i] = u1;
        batch.s[i] = u1 * u1 + u2 * u2;
    }
    // Pass 2, branch-free and in place (count <= i): every pair is written, the
    // accepted ones advance the cursor.
    std::size_t count = 0;
    for (std::size_t i = 0; i < kPairs; ++i) {
        const double s = batch.s[i];
        batch.u1[count] = batch.u1[i];
        batch.s[count] = s;
        count += static_cast<std::size_t>((s < 1.0) & (s != 0.0));
    }
    // Pass 3: the factors sqrt(-2 ln s / s).
    for (std::size_t k = 0; k < count; ++k)
        batch.factor[k] = std::sqrt(-2.0 * NaturalLog(batch.s[k]) / batch.s[k]);
    return count;
}

void TruncatedScalar(double mean, const double* sd, const double* u1, const double* factor, std::int32_t* out,
                     std::size_t n)
{
    for (std::size_t i = 0; i < n; ++i)
        out[i] = static_cast<std::int32_t>(mean + sd[i] * u1[i] * factor[i]);
}

}  // namespace sweep::detail
