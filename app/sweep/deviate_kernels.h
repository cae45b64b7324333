#pragma once
// The refill kernels behind DeviatePath (deviate_paths.h). Internal to the sweep
// library: callers choose a kernel through RefillKernelFor.

#include <cstddef>

#include "app/sweep/deviate_paths.h"
#include "app/sweep/pcg32.h"

namespace sweep::detail {

std::size_t RefillScalar(Pcg32& generator, DeviateBatch& batch);

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#define VARNELLO_X86_DEVIATE_KERNELS 1
// Precondition: the processor has the instruction sets (DeviatePathRunsHere).
std::size_t RefillAvx2(Pcg32& generator, DeviateBatch& batch);
std::size_t RefillAvx512(Pcg32& generator, DeviateBatch& batch);
#endif

}  // namespace sweep::detail
