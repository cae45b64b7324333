#pragma once
// An 8-bit bitmap copied through its palette into a toolkit picture. Internal to
// the library; includes the toolkit.

#include <QImage>

#include "platform/bitmap.h"

namespace vcl_detail {

// Copies the bitmap through its palette into an RGB32 picture with the bitmap's
// top-left pixel at (x, y), clipped to the picture. A bitmap without a palette
// comes out black. Cost: one table lookup per copied pixel (PaletteRows).
void CopyThroughPalette(const TBitmap& bitmap, QImage& target, int x, int y);

}  // namespace vcl_detail
