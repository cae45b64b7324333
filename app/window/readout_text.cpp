#include "app/window/readout_text.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "app/input/sweep_mapping.h"
#include "app/window/value_text.h"

namespace {

constexpr int kMostDecimals = 17;
constexpr int kMostPositionDecimals = 3;

// The exponent of the leading digit of x > 0: 10^e <= x < 10^(e+1).
int LeadingExponent(double x)
{
    int e = static_cast<int>(std::floor(std::log10(x)));
    // log10 may round across a power of ten.
    if (std::pow(10.0, e) > x)
        --e;
    else if (std::pow(10.0, e + 1) <= x)
        ++e;
    return e;
}

// The fewest decimals d (0 .. most) with 10^(lead - d) <= limit; `most` when none.
int DecimalsWithin(int lead, double limit, int most)
{
    for (int d = 0; d < most; ++d)
        if (std::pow(10.0, lead - d) <= limit)
            return d;
    return most;
}

}  // namespace

double RowValue(std::int32_t y, const input::ValueRange& range)
{
    const double w = (y - 100) / 200.0;
    // (hi - lo) / 2 as hi / 2 - lo / 2: no overflow for ranges wider than the
    // largest double.
    const double v = range.lo + (w + 0.5) * (range.hi / 2 - range.lo / 2);
    if (std::isfinite(v))
        return v;
    // (w + 0.5) (hi - lo) / 2 overflowed: lo (1 - t) + hi t, t = (w + 0.5) / 2,
    // within [lo, hi].
    const double t = (w + 0.5) / 2;
    return std::clamp(range.lo * (1 - t) + range.hi * t, range.lo, range.hi);
}

std::string RowValueText(std::int32_t y, const input::ValueRange& range)
{
    const double largest = std::max(std::abs(range.lo), std::abs(range.hi));
    const bool exponent = largest >= 1e4 || largest < 1e-3;
    // Rounding to d decimals moves a value by at most half a unit of its last
    // place, 10^(lead - d) / 2: within a quarter of a row when that unit is at
    // most half a row, (hi - lo) / 800. In exponent notation no value has a
    // larger leading exponent than `largest`.
    const double halfRow = range.hi / 800 - range.lo / 800;
    const int lead = exponent ? LeadingExponent(largest) : 0;
    const int decimals = DecimalsWithin(lead, halfRow, kMostDecimals);
    return ValueText(RowValue(y, range), decimals, exponent);
}

std::string ReadoutText(std::int32_t j, std::int32_t y, int intensity, const input::ValueRange& range,
                        std::size_t sweepLength, const ReadoutUnits& units)
{
    std::string text = "Value " + RowValueText(y, range);
    if (!units.unit.empty())
        text += " " + units.unit;
    if (units.time)
        text += ", time " + time_axis::ColumnTimeText(j, *units.time) + " " +
                time_axis::TimeLabels(*units.time).unit;
    text += ", column " + std::to_string(j);
    if (sweepLength > 0) {
        // Neighbouring columns lie (N - 1) / 599 apart.
        const int decimals =
            sweepLength == 1 ? 0
                             : DecimalsWithin(0, static_cast<double>(sweepLength - 1) / (input::kColumns - 1),
                                              kMostPositionDecimals);
        char position[64];
        const auto written =
            std::to_chars(position, position + sizeof position, input::SweepPosition(j, sweepLength),
                          std::chars_format::fixed, decimals);
        text += " (position " + std::string(position, written.ptr) + " of " + std::to_string(sweepLength) +
                " values)";
    }
    return text + ", intensity " + std::to_string(intensity);
}
