#pragma once
// The edge trigger's scan over a stretch where nothing may happen: the first
// instant of interest, found in lanes where the processor has them.
//
// An instant of interest has a watched value x that is not finite, or
// x >= fireUp, or x <= fireDown, or x < armBelow, or x > armAbove (IEEE
// comparisons: false for a NaN). A threshold that must never hold for a finite
// x is +inf for fireUp and armAbove, -inf for fireDown and armBelow.
// Every path gives the same answer for the same input. Cost: O(n), memory-bound
// on the lanes path.

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <span>

namespace trigger {

struct ScanThresholds {
    double fireUp = INFINITY;
    double fireDown = -INFINITY;
    double armBelow = -INFINITY;
    double armAbove = INFINITY;
};

// Whether x is of interest under t (the scalar definition every path follows).
inline bool IsOfInterest(double x, const ScanThresholds& t)
{
    return !(std::fabs(x) < INFINITY) || x >= t.fireUp || x <= t.fireDown || x < t.armBelow || x > t.armAbove;
}

enum class ScanPath : std::uint8_t { kScalar, kAvx2 };

// The path runs on this processor and operating system.
bool ScanPathRunsHere(ScanPath path);
// The widest path that runs here, picked once.
ScanPath FastestScanPath();
const char* ScanPathName(ScanPath path);

// The index of the first value of interest in x, or x.size(). A path that does
// not run here falls back to the scalar one.
std::size_t FirstOfInterest(std::span<const double> x, const ScanThresholds& t,
                            ScanPath path = FastestScanPath());

namespace detail {
using ScanKernel = std::size_t (*)(std::span<const double>, const ScanThresholds&);
std::size_t FirstOfInterestScalar(std::span<const double> x, const ScanThresholds& t);
#if defined(__x86_64__)
// Needs AVX2 (ScanPathRunsHere).
std::size_t FirstOfInterestAvx2(std::span<const double> x, const ScanThresholds& t);
#endif
}  // namespace detail

}  // namespace trigger
