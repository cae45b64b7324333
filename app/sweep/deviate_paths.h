#pragma once
// The ways of making polar-method pairs ahead, one per instruction-set level. All
// give the same bits; they differ only in how many pairs they work on at once.
//
//   kScalar   plain C++ for any processor (the compiler may still use the vector
//             registers every x86-64 has)
//   kAvx2     four pairs at a time in 256-bit lanes
//   kAvx512   eight pairs at a time in 512-bit lanes (AVX-512 F and DQ)
//
// A refill takes the next DeviateBatch::kPairs pairs of generator outputs
// (r1, r2), in the generator's order, keeps the accepted ones (0 < s < 1) in
// their order, and gives for each its u1 and its factor sqrt(-2 ln s / s) (see
// gaussian.h for the method). Every operation in a refill is exact or correctly
// rounded (conversions, +, -, *, /, sqrt; NaturalLog is made of such operations)
// and no path contracts a * b + c into a fused multiply-add, so lanes and scalar
// code agree bit for bit. Each path also evaluates truncated deviates from a
// batch in its lanes (TruncatedKernel).

#include <array>
#include <cstddef>
#include <cstdint>

#include "app/sweep/pcg32.h"

namespace sweep {

enum class DeviatePath { kScalar, kAvx2, kAvx512 };

inline constexpr std::array<DeviatePath, 3> kAllDeviatePaths = {DeviatePath::kScalar, DeviatePath::kAvx2,
                                                                DeviatePath::kAvx512};

// What one refill produces: entries 0 .. count - 1 of u1 and factor.
struct DeviateBatch {
    static constexpr std::size_t kPairs = 512;
    // Room past the last accepted pair for whole-vector stores and loads.
    static constexpr std::size_t kSlack = 16;

    alignas(64) std::array<double, kPairs + kSlack> u1;
    alignas(64) std::array<double, kPairs + kSlack> s;  // working space: s of the accepted pairs
    alignas(64) std::array<double, kPairs + kSlack> factor;
};

// Fills the batch from the next kPairs pairs of the generator and returns how many
// were accepted (about pi/4 of them). The generator ends 2 * kPairs outputs on.
using RefillKernel = std::size_t (*)(Pcg32& generator, DeviateBatch& batch);

// out[i] = trunc(mean + sd[i] * u1[i] * factor[i]) for i < n, rounding toward zero,
// the product formed in that order. Precondition: every result fits 32 bits.
using TruncatedKernel = void (*)(double mean, const double* sd, const double* u1, const double* factor,
                                 std::int32_t* out, std::size_t n);

struct DeviateKernels {
    RefillKernel refill;
    TruncatedKernel truncated;
};

// Whether this processor (and its operating system) can run the path. kScalar
// always can.
bool DeviatePathRunsHere(DeviatePath path);

// The widest path that runs here, decided once, at the first call.
DeviatePath FastestDeviatePath();

// The kernels of a path; the scalar ones for a path that does not run here.
DeviateKernels KernelsFor(DeviatePath path);

// "scalar", "AVX2" or "AVX-512".
const char* DeviatePathName(DeviatePath path);

}  // namespace sweep
