#pragma once
// The picture that the window shows after a number of sweeps, made without a window.

#include <cstdint>

#include "platform/bitmap.h"
#include "ximage3/palette_file.h"

// Makes `bitmap` what bitmap 0 of the window is after start-up with the palette
// source `pal` (the bytes read from a palette file), Run, and exactly `sweeps`
// sweeps from the program's start: 600 x 400, every pixel 0 to begin with, the
// palette with entry 1 dark green, and sweeps 1 .. sweeps of the program's
// deviate source with their fades and the grid. Whatever `bitmap` held before
// is replaced. Precondition: sweeps >= 0.
// Cost: that of the sweeps alone (tens of microseconds each).
void RenderPicture(const PaletteSource& pal, std::int32_t sweeps, TBitmap& bitmap);
