#include "app/window/picture_palette.h"

#include "app/sweep/sweep.h"
#include "app/window/grid_colour.h"
#include "app/window/sweep_loop.h"
#include "ximage3/palette_file.h"
#include "ximage3/ximage3.h"

void ShowNewPalette(TXImage3& xmg)
{
    SetGridColour(xmg.Pal);
    // A new palette gives a bitmap new storage holding the same indices; the
    // row table is then made for that storage.
    for (const int index : {0, 1}) {
        xmg.AssignPalette(index);
        xmg.ResizeBmp(index, sweep::kPictureWidth, sweep::kPictureHeight);
    }
    PictureGrid.Forget();
    xmg.Canvas()->Draw(0, 0, xmg.Bmp[0].get());
    xmg.Update();
}

void UsePaletteFile(TXImage3& xmg, const AnsiString& path)
{
    xmg.PalFile = path;
    ReadPaletteFile(xmg.PalFile, xmg.Pal);
    ShowNewPalette(xmg);
}

void OpenPaletteFile(TXImage3& xmg)
{
    const AnsiString name = xmg.PalFile;
    const PaletteSource pal = xmg.Pal;
    xmg.LoadPalette();
    // Cancelled: name and palette as they were, and nothing to show.
    if (xmg.PalFile != name || xmg.Pal != pal)
        ShowNewPalette(xmg);
}
