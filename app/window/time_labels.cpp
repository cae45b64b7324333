#include "app/window/time_labels.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string_view>

namespace time_axis {

namespace {

constexpr int kMostDecimals = 3;
constexpr int kLastColumn = 599;
// Above this many seconds the labels read t / 10^p (see time_labels.h).
constexpr long double kScaledFrom = 1e6L;

constexpr std::array<std::string_view, 4> kUnits = {"s", "ms", "µs", "ns"};
constexpr std::array<double, 4> kUnitFactors = {1.0, 1e3, 1e6, 1e9};

// t_j as long double: finite for every base within the preconditions.
long double LongColumnTime(std::int32_t j, const TimeBase& base)
{
    const long double offset =
        static_cast<long double>(j) * static_cast<long double>(base.samples - 1) / kLastColumn -
        static_cast<long double>(base.pretrigger);
    return offset / static_cast<long double>(base.rate);
}

// x with `decimals` decimals as printf's "%.*f" writes it in the C locale,
// without the sign of a value that rounds to zero.
std::string Fixed(double x, int decimals)
{
    char text[400];
    const auto written = std::to_chars(text, text + sizeof text, x, std::chars_format::fixed, decimals);
    std::string result(text, written.ptr);
    if (result.starts_with('-') && result.find_first_not_of("-0.") == std::string::npos)
        result.erase(0, 1);
    return result;
}

// The axis: how label values come from times in seconds.
struct Scaling {
    int unit = 0;         // index into kUnits
    int power = 0;        // p of the scaled labels, 0 otherwise
    double factor = 1.0;  // label = t * factor (unscaled)
};

Scaling AxisScaling(const TimeBase& base)
{
    const long double largest =
        std::max(std::abs(LongColumnTime(0, base)), std::abs(LongColumnTime(kLastColumn, base)));
    if (largest >= kScaledFrom) {
        int power = 6;
        while (largest >= std::pow(10.0L, power + 3))
            power += 3;
        return {.unit = 0, .power = power, .factor = 1.0};
    }
    const double top = std::max(std::abs(ColumnTime(0, base)), std::abs(ColumnTime(kLastColumn, base)));
    for (int u = 0; u < 3; ++u)
        if (top * kUnitFactors[u] >= 1)
            return {.unit = u, .power = 0, .factor = kUnitFactors[u]};
    return {.unit = 3, .power = 0, .factor = kUnitFactors[3]};
}

double LabelValue(std::int32_t j, const TimeBase& base, const Scaling& scaling)
{
    if (scaling.power == 0)
        return ColumnTime(j, base) * scaling.factor;
    return static_cast<double>(LongColumnTime(j, base) / std::pow(10.0L, scaling.power));
}

std::string UnitWord(const Scaling& scaling)
{
    if (scaling.power == 0)
        return std::string(kUnits[scaling.unit]);
    return "×1e" + std::to_string(scaling.power) + " s";
}

}  // namespace

double ColumnTime(std::int32_t j, const TimeBase& base)
{
    const double position = static_cast<double>(j) * static_cast<double>(base.samples - 1) / kLastColumn;
    return (position - static_cast<double>(base.pretrigger)) / base.rate;
}

TimeLabelSet TimeLabels(const TimeBase& base)
{
    const Scaling scaling = AxisScaling(base);
    std::array<double, kTimeLabels> values{};
    for (int k = 0; k < kTimeLabels; ++k)
        values[k] = LabelValue(kTimeLabelColumns[k], base, scaling);
    TimeLabelSet set;
    set.unit = UnitWord(scaling);
    for (int d = 0; d <= kMostDecimals; ++d) {
        for (int k = 0; k < kTimeLabels; ++k)
            set.texts[k] = Fixed(values[k], d);
        const auto same = std::adjacent_find(set.texts.begin(), set.texts.end());
        if (same == set.texts.end())
            break;
    }
    return set;
}

std::string ColumnTimeText(std::int32_t j, const TimeBase& base)
{
    const Scaling scaling = AxisScaling(base);
    // Neighbouring columns lie (N - 1) / 599 / R apart, in the axis's unit.
    const double step = std::abs(LabelValue(1, base, scaling) - LabelValue(0, base, scaling));
    int decimals = 0;
    while (decimals < kMostDecimals && std::pow(10.0, -decimals) > step)
        ++decimals;
    return Fixed(LabelValue(j, base, scaling), decimals);
}

}  // namespace time_axis
