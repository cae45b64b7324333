#pragma once
// The system clipboard.

#include "platform/graphics.h"

// Puts the whole bitmap, through its palette, on the clipboard as an image, in
// place of what it held. Other programs can paste it (among the forms offered
// is image/png) for as long as this program runs or until something else is
// copied. Precondition: the application is initialised.
void CopyToClipboard(const TBitmap& bitmap);
