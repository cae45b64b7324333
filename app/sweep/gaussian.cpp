/*
 * Serves deviates from a batch of accepted pairs, of which next_ up to count_ are still unread.
 * Every way of drawing moves the same cursor, so single and batch calls can be mixed without
 * changing the sequence.
 */
#include "app/sweep/gaussian.h"

#include <algorithm>
#include <cassert>

namespace sweep {

// KernelsFor reads path_, so path_ must stay declared before kernels_.
GaussianSource::GaussianSource(Pcg32 generator, DeviatePath path)
    : generator_(generator), path_(DeviatePathRunsHere(path) ? path : DeviatePath::kScalar),
      kernels_(KernelsFor(path_))
{}

// Overwrites the batch, so it may run only when next_ has reached count_.
void GaussianSource::Refill()
{
    count_ = kernels_.refill(generator_, batch_);
    next_ = 0;
}

// Compiled with -O3 (see CMakeLists.txt): the inner loop runs on vector lanes; each
// lane evaluates mean + sd * u1 * factor in that order, as Next(mean, sd) does.
void GaussianSource::Next(double mean, std::span<const double> sd, std::span<double> out)
{
    assert(sd.size() == out.size());
    std::size_t done = 0;
    while (done < out.size()) {
        if (next_ == count_)
            Refill();
        // With 10 pairs left and 25 values wanted, n is 10; after a refill the next turn takes the
        // other 15. A refill that accepted nothing gives n = 0 and the loop refills again.
        const std::size_t n = std::min(out.size() - done, count_ - next_);
        const double* u1 = batch_.u1.data() + next_;
        const double* factor = batch_.factor.data() + next_;
        const double* sdPart = sd.data() + done;
        double* outPart = out.data() + done;
        for (std::size_t i = 0; i < n; ++i)
            outPart[i] = mean + sdPart[i] * u1[i] * factor[i];
        next_ += n;
        done += n;
    }
}

void GaussianSource::NextTruncated(double mean, std::span<const double> sd, std::span<std::int32_t> out)
{
    assert(sd.size() == out.size());
    std::size_t done = 0;
    while (done < out.size()) {
        if (next_ == count_)
            Refill();
        const std::size_t n = std::min(out.size() - done, count_ - next_);
        kernels_.truncated(mean, sd.data() + done, batch_.u1.data() + next_, batch_.factor.data() + next_,
                           out.data() + done, n);
        next_ += n;
        done += n;
    }
}

}  // namespace sweep
