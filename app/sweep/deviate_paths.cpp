/*
 * Decides which kernels this processor may run and hands out their addresses. Both the choice of
 * the widest path and the kernel lookup go through the same run test, so a vector kernel is
 * returned only after its instruction sets were found. Where the vector kernels are not built,
 * everything resolves to scalar.
 */
#include "app/sweep/deviate_paths.h"

#include "app/sweep/deviate_kernels.h"

namespace sweep {

bool DeviatePathRunsHere(DeviatePath path)
{
    switch (path) {
    case DeviatePath::kScalar:
        return true;
#ifdef VARNELLO_X86_DEVIATE_KERNELS
    // The runtime's feature bits include the operating system's consent to the
    // wider registers (XGETBV), not only the processor's.
    case DeviatePath::kAvx2:
        __builtin_cpu_init();
        // popcnt is asked for as well because RefillAvx2 is compiled for it and advances its count
        // with it.
        return __builtin_cpu_supports("avx2") && __builtin_cpu_supports("popcnt");
    case DeviatePath::kAvx512:
        __builtin_cpu_init();
        return __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512dq") &&
               __builtin_cpu_supports("popcnt");
#else
    case DeviatePath::kAvx2:
    case DeviatePath::kAvx512:
        return false;
#endif
    }
    return false;
}

DeviatePath FastestDeviatePath()
{
    // A function-local static: the tests run once, widest path first, even when several threads
    // make the first call together.
    static const DeviatePath fastest = [] {
        if (DeviatePathRunsHere(DeviatePath::kAvx512))
            return DeviatePath::kAvx512;
        if (DeviatePathRunsHere(DeviatePath::kAvx2))
            return DeviatePath::kAvx2;
        return DeviatePath::kScalar;
    }();
    return fastest;
}

DeviateKernels KernelsFor(DeviatePath path)
{
    constexpr DeviateKernels kScalar{&detail::RefillScalar, &detail::TruncatedScalar};
    // The fallback goes straight to scalar, not to the next narrower path: kAvx512 on a processor
    // with only AVX2 gives the scalar kernels.
    if (!DeviatePathRunsHere(path))
        return kScalar;
    switch (path) {
    case DeviatePath::kScalar:
        return kScalar;
#ifdef VARNELLO_X86_DEVIATE_KERNELS
    case DeviatePath::kAvx2:
        return {&detail::RefillAvx2, &detail::TruncatedAvx2};
    case DeviatePath::kAvx512:
        return {&detail::RefillAvx512, &detail::TruncatedAvx512};
#else
    case DeviatePath::kAvx2:
    case DeviatePath::kAvx512:
        break;
#endif
    }
    return kScalar;
}

const char* DeviatePathName(DeviatePath path)
{
    switch (path) {
    case DeviatePath::kScalar:
        return "scalar";
    case DeviatePath::kAvx2:
        return "AVX2";
    case DeviatePath::kAvx512:
        return "AVX-512";
    }
    return "unknown";
}

}  // namespace sweep
