/*
 * Finds the first value that could matter to the edge trigger, choosing at run time between a
 * scalar loop and an AVX2 kernel. The processor is asked before the kernel is entered, so a caller
 * may request either path on any machine.
 */
#include "app/trigger/quiet_scan.h"

namespace trigger {

namespace detail {

std::size_t FirstOfInterestScalar(std::span<const double> x, const ScanThresholds& t)
{
    for (std::size_t i = 0; i < x.size(); ++i)
        if (IsOfInterest(x[i], t))
            return i;
    return x.size();
}

}  // namespace detail

bool ScanPathRunsHere(ScanPath path)
{
    switch (path) {
    case ScanPath::kScalar:
        return true;
    case ScanPath::kAvx2:
#if defined(__x86_64__)
        // The runtime's feature bits include the operating system's consent to
        // the wider registers, not only the processor's.
        __builtin_cpu_init();
        return __builtin_cpu_supports("avx2") != 0;
#else
        return false;
#endif
    }
    // Reached only by a value outside the enumerators.
    return false;
}

ScanPath FastestScanPath()
{
    // A function-local static is initialised once, even when threads race to it, so later calls
    // skip the probe.
    static const ScanPath fastest = ScanPathRunsHere(ScanPath::kAvx2) ? ScanPath::kAvx2 : ScanPath::kScalar;
    return fastest;
}

const char* ScanPathName(ScanPath path)
{
    switch (path) {
    case ScanPath::kScalar:
        return "scalar";
    case ScanPath::kAvx2:
        return "AVX2";
    }
    return "unknown";
}

std::size_t FirstOfInterest(std::span<const double> x, const ScanThresholds& t, ScanPath path)
{
#if defined(__x86_64__)
    if (path == ScanPath::kAvx2 && ScanPathRunsHere(path))
        return detail::FirstOfInterestAvx2(x, t);
#endif
    return detail::FirstOfInterestScalar(x, t);
}

}  // namespace trigger
