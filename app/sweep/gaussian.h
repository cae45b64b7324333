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
// mean and sd, so they are made ahead: a refill takes the next DeviateBatch::kPairs
// pairs of the generator in its own order and keeps the accepted ones, in order
// (deviate_paths.h; in vector lanes where the processor has them). Next() then only
// evaluates mean + sd * u1 * factor, in that order, so every deviate is
// bit-identical to the per-call formula, whichever path made the batch. The
// generator runs ahead of the deviates handed out, which changes nothing as long as
// nothing else draws from it.
//
// Bound: u is a multiple of 2^-31, so the smallest s other than 0 is 2^-62, and
// since u1^2 <= s, |u1| * sqrt(-2 ln s / s) <= sqrt(-2 ln s) <= sqrt(124 ln 2) = 9.270936:
// no deviate lies farther than 9.27094 sd from the mean.
//
// Cost: a refill per about 400 deviates, bound by its work per accepted pair (the
// logarithm, two divisions and a square root); between refills a deviate is two
// multiplications and an addition.

#include <cstddef>
#include <cstdint>
#include <span>

#include "app/sweep/deviate_paths.h"
#include "app/sweep/pcg32.h"

namespace sweep {

// |deviate - mean| <= kMaxDeviateInSd * sd for every deviate (see above).
inline constexpr double kMaxDeviateInSd = 9.27094;

class GaussianSource {
public:
    // Generator state at every program start.
    static constexpr Pcg32 StartGenerator() { return Pcg32(42u, 54u); }

    GaussianSource() : GaussianSource(StartGenerator()) {}
    // Refills on the given path, or on the scalar one where that path does not run.
    explicit GaussianSource(Pcg32 generator, DeviatePath path = FastestDeviatePath());

    // G(mean, sd), one accepted pair per call.
    double Next(double mean, double sd)
    {
        while (next_ == count_)
            Refill();
        const std::size_t k = next_++;
        return mean + sd * batch_.u1[k] * batch_.factor[k];
    }

    // out[i] = G(mean, sd[i]) for i = 0, 1, ... in order: the same deviates as
    // out.size() calls of Next(mean, sd[i]). Precondition: sd.size() == out.size().
    void Next(double mean, std::span<const double> sd, std::span<double> out);

    // out[i] = G(mean, sd[i]) truncated toward zero, as the batch above, in vector
    // lanes on this source's path. Precondition: sd.size() == out.size(), and every
    // deviate fits 32 bits (|mean| + 9.28 sd < 2^31).
    void NextTruncated(double mean, std::span<const double> sd, std::span<std::int32_t> out);

    // The path this source refills on.
    DeviatePath Path() const { return path_; }

private:
    void Refill();

    Pcg32 generator_;
    DeviatePath path_;
    DeviateKernels kernels_;
    std::size_t next_ = 0;
    std::size_t count_ = 0;
    DeviateBatch batch_{};
};

}  // namespace sweep
