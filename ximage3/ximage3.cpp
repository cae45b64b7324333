/*
 * Builds and maintains parallel lists of bitmaps, palette records and row tables, where one index
 * names the same picture in all three. Palette data goes from file to Pal, then through
 * AssignPalette into a record and its bitmap, so loading alone changes no bitmap.
 */
#include "ximage3/ximage3.h"

namespace {
// These entries stay null until ResizeBmp replaces the table.
constexpr std::size_t kPlaceholderRows = 8;
}

TXImage3::TXImage3(TComponent* owner) : TXImage3(owner, 3) {}

TXImage3::TXImage3(TComponent* owner, int count) : TImage(owner), NumBmp(count)
{
    Bmp.reserve(count);
    LogPal.reserve(count);
    Rows.reserve(count);
    for (int i = 0; i < count; ++i) {
        Bmp.push_back(std::make_unique<TBitmap>());
        Bmp[i]->SetPixelFormat(pf8bit);
        Rows.emplace_back(kPlaceholderRows);
        // The placeholder palette is all black until AssignPalette.
        LogPal.push_back(std::make_unique<LOGPALETTE>());
        LogPal[i]->palVersion = 0x300;
        LogPal[i]->palNumEntries = 256;
        Bmp[i]->SetPalette(CreatePalette(*LogPal[i]));
    }
}

// Bitmaps (with their palettes and pixels), row tables and palette records are
// released by their owners; bitmaps go first so that a draw still pending on
// the canvas is finished while its source exists.
TXImage3::~TXImage3()
{
    Bmp.clear();
}

void TXImage3::ResizeBmp(int index, int width, int height)
{
    TBitmap& bitmap = *Bmp[index];
    // 13 becomes 16, while 16 and 0 stay as they are; likewise a height of 5 becomes 6.
    bitmap.SetWidth((width + 7) & ~7);
    bitmap.SetHeight((height + 1) & ~1);
    // Read back after rounding, so that the table covers the added row too.
    const int h = bitmap.Height();
    Rows[index] = TRowTable(static_cast<std::size_t>(h));
    std::uint8_t** entries = Rows[index].data();
    for (int k = 0; k < h; ++k)
        entries[k] = bitmap.ScanLine(h - 1 - k);
}

void TXImage3::AssignPalette(int index)
{
    LOGPALETTE& record = *LogPal[index];
    for (std::size_t n = 0; n < 256; ++n)
        record.palPalEntry[n] = PALETTEENTRY{Pal[4 * n], Pal[4 * n + 1], Pal[4 * n + 2], 0};
    Bmp[index]->SetPalette(CreatePalette(record));
}

void TXImage3::LoadPalette()
{
    TOpenDialog dialog(this);
    dialog.Title = "Open Palette File";
    dialog.Filter = "Palette files (*.pal)|*.PAL";
    dialog.FileName = PalFile.empty() ? AnsiString("color1.pal") : PalFile;
    if (dialog.Execute()) {
        PalFile = dialog.FileName;
        // A file shorter than 1024 bytes leaves the rest of Pal from the previous palette.
        ReadPaletteFile(PalFile, Pal);
    }
}

void TXImage3::SetFontAngle(TCanvas* canvas, int angle)
{
    LOGFONT record;
    // Starts from the current font's description, so face, size and weight carry over and only the
    // three fields below change.
    GetObject(canvas->Font.Handle(), sizeof(LOGFONT), &record);
    record.lfEscapement = angle;
    record.lfOrientation = angle;
    record.lfOutPrecision = OUT_TT_ONLY_PRECIS;
    canvas->Font.SetHandle(CreateFontIndirect(record));
}

void Register()
{
    RegisterComponents("Samples", {ComponentClass<TXImage3>()});
}
