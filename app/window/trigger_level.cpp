/*
 * Converts between trigger levels and picture rows, and builds the trigger's texts. LevelRow and
 * RowLevel are a pair over the same value range, and LevelMovedBy chains them to step by rows. The
 * sentences for the band and for screen readers are put together from the small slope, mode and
 * level texts.
 */
#include "app/window/trigger_level.h"

#include <array>
#include <charconv>
#include <cmath>

#include "app/text/thousands.h"

std::optional<std::int64_t> LevelRow(double level, const input::ValueRange& range)
{
    // With lo = -1 and hi = 1, level 0.5 gives w = 1 and row 300, while hi itself gives row 400,
    // just above the picture.
    const double w = -0.5 + 2.0 * (level - range.lo) / (range.hi - range.lo);
    const double above = std::floor(200.0 * w + 0.5);
    // Far beyond the picture a row means nothing more than "off the picture".
    constexpr double kFarthest = 1e9;
    // The negated test also rejects NaN, which fails both comparisons, as when level, lo and hi
    // are equal. It must precede the cast, which is undefined for values out of range.
    if (!(above >= -kFarthest && above <= kFarthest))
        return std::nullopt;
    return 100 + static_cast<std::int64_t>(above);
}

bool RowOnPicture(std::int64_t row)
{
    return row >= 0 && row <= 399;
}

double RowLevel(std::int64_t row, const input::ValueRange& range)
{
    return range.lo + static_cast<double>(row) * (range.hi - range.lo) / 400.0;
}

double LevelMovedBy(double level, std::int64_t rows, const input::ValueRange& range)
{
    const std::optional<std::int64_t> row = LevelRow(level, range);
    // Snaps to the row's own level: over -1 .. 1, 0.503 lies on row 301, so one row up gives 0.51.
    // Nothing is clamped, so the level can leave the picture.
    return row ? RowLevel(*row + rows, range) : level;
}

std::string LevelText(double level)
{
    std::array<char, 32> text{};
    const auto [end, error] = std::to_chars(text.data(), text.data() + text.size(), level);
    std::string written(text.data(), error == std::errc() ? end : text.data());
    if (level > 0)
        written.insert(written.begin(), '+');
    // Negative zero is written "-0" by to_chars.
    return written == "-0" ? "0" : written;
}

namespace {

const char* SlopeText(trigger::Slope slope)
{
    switch (slope) {
    case trigger::Slope::Rising:
        return "rising";
    case trigger::Slope::Falling:
        return "falling";
    case trigger::Slope::Either:
        return "rising or falling";
    }
    return "";
}

const char* ModeText(trigger::Mode mode)
{
    switch (mode) {
    case trigger::Mode::Normal:
        return "normal";
    case trigger::Mode::Auto:
        return "auto";
    case trigger::Mode::Single:
        return "single";
    }
    return "";
}

std::string Sweeps(std::int64_t n)
{
    return WithThousands(n) + (n == 1 ? " sweep" : " sweeps");
}

}  // namespace

std::string EdgeText(const trigger::Edge& edge)
{
    return std::string(SlopeText(edge.slope)) + " edge through " + LevelText(edge.level);
}

std::string TriggerStateText(TriggerActivity activity, std::int64_t sweeps, const trigger::Edge& edge)
{
    switch (activity) {
    case TriggerActivity::Triggered:
        return "Triggered: " + Sweeps(sweeps);
    case TriggerActivity::RunningFree:
        return "Running free (Auto): " + Sweeps(sweeps);
    case TriggerActivity::Waiting:
        break;
    }
    return "Waiting for a trigger: " + EdgeText(edge);
}

std::string MarkerAccessibleText(const trigger::Edge& edge)
{
    return "Trigger level " + LevelText(edge.level) + ", " + SlopeText(edge.slope) + " edge, " +
           ModeText(edge.mode) + " mode";
}
