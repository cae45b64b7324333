#pragma once
// PNG files of 8-bit bitmaps.

#include <cstdint>
#include <vector>

#include "platform/graphics.h"

// The whole bitmap through its palette as a PNG of 8-bit red, green and blue,
// top row first, marked as 96 pixels per inch, with no other metadata: the same
// bitmap and palette give the same bytes every time. Empty when the bitmap has
// no pixels or encoding failed. Cost: one palette lookup per pixel, then the
// compression (some milliseconds for 600 x 400).
std::vector<std::uint8_t> EncodePng(const TBitmap& bitmap);
