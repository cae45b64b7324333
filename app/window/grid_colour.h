#pragma once
// Palette entry 1 is the grid's colour: dark green, whatever the palette file said.

#include "ximage3/palette_file.h"

// Sets entry 1 of the palette source to red 0, green 128, blue 0; its fourth
// byte stays as it was.
inline void SetGridColour(PaletteSource& pal)
{
    pal[4] = 0;
    pal[5] = 128;
    pal[6] = 0;
}
