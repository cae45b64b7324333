#pragma once
// The picture's palette changed while the program runs: a shipped palette or a
// file chosen in the palette dialog. Only the colours change: the picture's
// indices stay as they are, its row tables are made anew for the new storage,
// and whatever is saved or copied afterwards goes through the new palette.
// Safe between two sweeps of a running loop, which takes the row table anew
// for every sweep.

#include "platform/system.h"

class TXImage3;

// Reads the palette file `path` into xmg's Pal as start-up reads a chosen one
// (a short file fills only the start, one that cannot be read changes
// nothing), makes it the palette of bitmaps 0 and 1 and shows the picture.
void UsePaletteFile(TXImage3& xmg, const AnsiString& path);

// The palette dialog of start-up ("Open Palette File"), proposing the palette
// in use; a file chosen there is used as UsePaletteFile uses it. Cancelled,
// nothing changes.
void OpenPaletteFile(TXImage3& xmg);

// What follows a new Pal: entry 1 dark green, Pal given to bitmaps 0 and 1,
// their row tables made anew (the indices are kept), bitmap 0 drawn on xmg's
// canvas and painted at once. Cost: a copy of each bitmap's pixels.
void ShowNewPalette(TXImage3& xmg);
