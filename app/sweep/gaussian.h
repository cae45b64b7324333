#pragma once
// Gaussian deviates by Marsaglia's polar method over a uniform source of 2^-32
// resolution, produced ahead in batches.
//
// One deviate G(mean, sd), done per call:
//   r1, r2 = next two outputs / 2^32           (uniform in [0, 1), in this order)
//   u1 = 2 r1 - 1,  u2 = 2 r2 - 1,  s = u1^2 + u2^2
//   if s >= 1 or s == 0: draw a new pair
//   return mean + sd * u1 * sqrt(-2 ln s / s)  (u2's deviate is thrown away)
// with ln = NaturalLog (natural_log.h), the same bits on every machine.
// Which pairs are accepted, and their u1 and sqrt(-2 ln s / s), do not depend on
// mean and sd, so they are made ahead: a refill takes the next kPairsPerBatch pairs
// of the generator in its own order and keeps the accepted ones, in order. Next()
// then only evaluates mean + sd * u1 * factor, in that order, so every deviate is
// bit-identical to the per-call formula. The generator runs ahead of the deviates
// handed out, which changes nothing as long as nothing else draws from it.
//
// Bound: u is a multiple of 2^-31, so the smallest s other than 0 is 2^-62, and
// since u1^2 <= s, |u1| * sqrt(-2 ln s / s) <= sqrt(-2 ln s) <= sqrt(124 ln 2) = 9.270936:
// no deviate lies farther than 9.27094 sd from the mean.
//
// Cost: per deviate about 5 ns on a 2 GHz x86-64 with AVX-512 (the refill is built
// for three instruction-set levels and picks the best at load time), against about
// 20 ns per call done one at a time (sweep benchmark).

#include <array>
#include <cstddef>
#include <cstdint>

#include "app/sweep/pcg32.h"

namespace sweep {

// |deviate - mean| <= kMaxDeviateInSd * sd for every deviate (see above).
inline constexpr double kMaxDeviateInSd = 9.27094;

class GaussianSource {
public:
    // Generator state at every program start.
    static constexpr Pcg32 StartGenerator() { return Pcg32(42u, 54u); }

    GaussianSource() : GaussianSource(StartGenerator()) {}
    explicit GaussianSource(Pcg32 generator) : generator_(generator) {}

    // G(mean, sd), one accepted pair per call.
    double Next(double mean, double sd)
    {
        while (next_ == count_)
            Refill();
        const std::size_t k = next_++;
        return mean + sd * u1_[k] * factor_[k];
    }

    static constexpr std::size_t kPairsPerBatch = 512;

private:
    void Refill();

    Pcg32 generator_;
    std::size_t next_ = 0;
    std::size_t count_ = 0;
    // Refill's working arrays: the generator's outputs, then u1 and s of every
    // pair, then u1, s and the factor of the accepted ones.
    std::array<std::uint32_t, 2 * kPairsPerBatch> raw_{};
    std::array<double, kPairsPerBatch> pairU1_{};
    std::array<double, kPairsPerBatch> pairS_{};
    std::array<double, kPairsPerBatch> u1_{};
    std::array<double, kPairsPerBatch> s_{};
    std::array<double, kPairsPerBatch> factor_{};
};

}  // namespace sweep
