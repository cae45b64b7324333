#pragma once
// When a repaint asked for by drawing is made. Internal to the library;
// toolkit-free.

#include <algorithm>
#include <chrono>

#include "platform/paint_pace.h"

namespace vcl_detail {

// The shortest time between two frames asked for by drawing: one screen frame.
inline constexpr std::chrono::nanoseconds kFrame = kPaintFrame;

// How much later than a frame a paint may wait for the next draw of a steady
// pace, so that frames come in step with the draws: at 100 draws/s every
// second draw is painted (50 frames/s, two draws each, each frame made in the
// wake-up of its draw) rather than one or two draws by turns, each frame a
// wake-up of its own. Frames stay at least 1000 / (16 + 5) = 47.6 a second
// while draws come faster than frames.
inline constexpr std::chrono::nanoseconds kWaitForDraw = kPaintWaitForDraw;

// How long from now the frame's paint waits, `sinceLastPaint` after the last
// paint: until a frame after it, or not at all once that has passed. A draw
// that comes `drawInterval` after the previous one (zero: not a draw, or the
// first) and whose next draw at the same pace falls within kWaitForDraw after
// the frame leaves the paint to that draw: the wait returned is then the
// fallback for a draw that does not come, never before the frame.
// Precondition: sinceLastPaint >= 0, drawInterval >= 0.
constexpr std::chrono::nanoseconds FrameWait(std::chrono::nanoseconds sinceLastPaint,
                                             std::chrono::nanoseconds drawInterval)
{
    const std::chrono::nanoseconds toFrame = kFrame - sinceLastPaint;
    if (toFrame <= std::chrono::nanoseconds::zero())
        return std::chrono::nanoseconds::zero();
    if (drawInterval > std::chrono::nanoseconds::zero() &&
        sinceLastPaint + drawInterval <= kFrame + kWaitForDraw)
        return std::max(toFrame, drawInterval + kWaitForDraw);
    return toFrame;
}

// Whether a draw can change when a pending paint is made: not while it is due
// at the frame's own time (due <= lastPaint + kFrame), which FrameWait never
// brings sooner. Such a draw need not be timed at all: back-to-back draws read
// the clock about once a frame instead of once each. (The draw intervals the
// rule then sees are only ever longer than the true ones, which leaves a paint
// at the frame's time.)
constexpr bool DrawCanMovePaint(bool paintPending, std::chrono::nanoseconds due,
                                std::chrono::nanoseconds lastPaint)
{
    return !paintPending || due > lastPaint + kFrame;
}

}  // namespace vcl_detail
