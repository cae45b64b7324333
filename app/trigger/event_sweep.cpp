#include "app/trigger/event_sweep.h"

#include <cmath>

namespace trigger {

namespace {
constexpr std::int32_t kLastColumn = static_cast<std::int32_t>(kSweepColumns) - 1;
}

double ColumnOffset(double phi, std::int32_t j, std::int64_t samples)
{
    return phi + static_cast<double>(std::int64_t{j} * (samples - 1)) / double{kLastColumn};
}

WaitingSweep SweepAt(std::int64_t base, double phi, std::int64_t samples)
{
    const double o = ColumnOffset(phi, kLastColumn, samples);
    const double q = std::floor(o);
    const auto reach = static_cast<std::int64_t>(q) + (o - q > 0.0 ? 1 : 0);
    return WaitingSweep{base, phi, base + reach};
}

void SweepColumns(const WaitingSweep& sweep, std::int64_t samples, const InstantRing& y, Columns& columns)
{
    for (std::int32_t j = 0; j <= kLastColumn; ++j) {
        const double o = ColumnOffset(sweep.phi, j, samples);
        const double q = std::floor(o);
        const double f = o - q;
        const std::int64_t i = sweep.base + static_cast<std::int64_t>(q);
        const double v = y.At(i);
        columns[static_cast<std::size_t>(j)] = f == 0.0 ? v : v + f * (y.At(i + 1) - v);
    }
}

}  // namespace trigger
