#pragma once
// The picture that the window shows after a number of sweeps, made without a window.

#include <cstdint>

#include "app/sweep/fade_rule.h"
#include "platform/bitmap.h"
#include "raster/types.h"
#include "ximage3/palette_file.h"
#include "ximage3/row_table.h"

class RenderProgress;

// Makes `bitmap` what bitmap 0 of the window is after start-up with the palette
// source `pal` (the bytes read from a palette file): 600 x 400, every pixel 0,
// the palette with entry 1 dark green. Whatever `bitmap` held before is
// replaced. Returns its row table (bottom row first), valid while the bitmap
// keeps its size and palette.
TRowTable PreparePicture(const PaletteSource& pal, TBitmap& bitmap);

// Draws what Run draws from the program's start: sweeps 1 .. sweeps of the
// program's deviate source with the fades of `fade` and the grid, the count
// from 0. Reports to `progress` when one is given. Precondition: sweeps >= 0.
// Cost: that of the sweeps alone (microseconds each).
void DrawOwnSweeps(raster::RowTable rows, std::int32_t sweeps, const sweep::FadeRule& fade,
                   RenderProgress* progress);

// PreparePicture, then DrawOwnSweeps with the default fade and without progress.
void RenderPicture(const PaletteSource& pal, std::int32_t sweeps, TBitmap& bitmap);
