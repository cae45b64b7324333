#pragma once
// The refill kernels behind DeviatePath (deviate_paths.h). Internal to the sweep
// library: callers choose kernels through KernelsFor; the tests reach them here.

#include <cstddef>
#include <cstdint>

#include "app/sweep/deviate_paths.h"
#include "app/sweep/pcg32.h"

namespace sweep::detail {

std::size_t RefillScalar(Pcg32& generator, DeviateBatch& batch);
void TruncatedScalar(double mean, const double* sd, const double* u1, const double* factor, std::int32_t* out,
                     std::size_t n);

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#define VARNELLO_X86_DEVIATE_KERNELS 1
// Precondition: the processor has the instruction sets (DeviatePathRunsHere).
std::size_t RefillAvx2(Pcg32& generator, DeviateBatch& batch);
std::size_t RefillAvx512(Pcg32& generator, DeviateBatch& batch);
void TruncatedAvx2(double mean, const double* sd, const double* u1, const double* factor, std::int32_t* out,
                   std::size_t n);
void TruncatedAvx512(double mean, const double* sd, const double* u1, const double* factor, std::int32_t* out,
                     std::size_t n);
#endif

}  // namespace sweep::detail
