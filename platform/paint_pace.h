#pragma once
// How often drawing into an image control reaches the screen; toolkit-free.
// A draw is painted at most once per kPaintFrame. A steady pace of draws at
// most kPaintFrame + kPaintWaitForDraw apart is painted in step with them: each
// frame is made in the pass of the draw it shows, at least 47.6 frames a
// second. A caller that draws faster than frames can group its draws to that
// span and lose nothing on screen.

#include <chrono>

inline constexpr std::chrono::nanoseconds kPaintFrame = std::chrono::milliseconds(16);
inline constexpr std::chrono::nanoseconds kPaintWaitForDraw = std::chrono::milliseconds(5);
