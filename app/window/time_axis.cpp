/*
 * Derives the columns' time base from WindowTime, falling back on the input's first sweep for the
 * sample count, and draws the labels and unit from it. An unknown base draws nothing and leaves
 * axisDrawn unset, so ShowTimeAxisWhenKnown can still draw after a later paint.
 */
#include "app/window/time_axis.h"

#include <algorithm>
#include <array>

#include "app/window/window_input.h"
#include "platform/vcl.h"

WindowTimeSettings WindowTime;

namespace {

constexpr int kPictureLeft = 60;
constexpr int kClientWidth = 688;

}  // namespace

std::optional<time_axis::TimeBase> WindowTimeBase()
{
    if (!WindowTime.rate)
        return std::nullopt;
    const std::size_t samples =
        WindowTime.samples > 0 ? WindowTime.samples : (WindowInput ? WindowInput->FirstSweepLength() : 0);
    // Also keeps the clamp's upper bound, samples - 1, from falling below its lower bound of 0.
    if (samples == 0)
        return std::nullopt;
    return time_axis::TimeBase{
        .rate = *WindowTime.rate,
        .samples = samples,
        .pretrigger =
            std::clamp<std::int64_t>(WindowTime.pretrigger, 0, static_cast<std::int64_t>(samples) - 1),
    };
}

void DrawTimeAxis(TCanvas& canvas)
{
    const std::optional<time_axis::TimeBase> base = WindowTimeBase();
    if (!base)
        return;
    WindowTime.axisDrawn = true;
    const time_axis::TimeLabelSet labels = time_axis::TimeLabels(*base);
    canvas.Brush.Style = bsClear;
    std::array<TRect, time_axis::kTimeLabels> inks{};
    for (int k = 0; k < time_axis::kTimeLabels; ++k) {
        const TRect ink = canvas.TextInkBounds(labels.texts[k]);
        const int centre = kPictureLeft + time_axis::kTimeLabelColumns[k];
        // Ink bounds are relative to the text's origin: ink 1 .. 31 centred on 160 puts x at 144.
        const int x = centre - (ink.Left + ink.Right) / 2;
        canvas.TextOut(x, kTimeLabelTop, labels.texts[k]);
        inks[k] = TRect{x + ink.Left, kTimeLabelTop + ink.Top, x + ink.Right, kTimeLabelTop + ink.Bottom};
    }
    const TRect unit = canvas.TextInkBounds(labels.unit);
    const int width = unit.Right - unit.Left;
    const TRect& last = inks[time_axis::kTimeLabels - 1];
    int left = last.Right + kUnitGap;
    if (left + width > kClientWidth) {
        const TRect& before = inks[time_axis::kTimeLabels - 2];
        // With inks ending at 600 and starting at 660, a unit 20 wide starts at 620.
        left = (before.Right + last.Left - width) / 2;
    }
    canvas.TextOut(left - unit.Left, kTimeLabelTop, labels.unit);
}

void ShowTimeAxisWhenKnown(TCanvas& canvas)
{
    // A given sample count needs no late draw, since the base is then known before any sweep.
    if (!WindowTime.axisDrawn && WindowTime.samples == 0 && WindowTimeBase())
        DrawTimeAxis(canvas);
}
