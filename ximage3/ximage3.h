#pragma once
// TXImage3: an image control that owns several 8-bit off-screen bitmaps, a row
// table and a palette record for each, and one palette source shared by all.
//
// Order of use for a bitmap that is to be drawn into: construction; size;
// Pal filled; AssignPalette; ResizeBmp; then drawing through Rows[i]. A new
// size, format or palette invalidates the row table until the next ResizeBmp.
// Methods check nothing: indices in 0 .. NumBmp - 1 and sizes that are not
// negative are the caller's duty.

#include <memory>
#include <string_view>
#include <vector>

#include "platform/vcl.h"
#include "ximage3/palette_file.h"
#include "ximage3/row_table.h"

class TXImage3 : public TImage {
public:
    static constexpr std::string_view ClassName = "TXImage3";

    // Three bitmaps.
    explicit TXImage3(TComponent* owner);
    // count bitmaps, count >= 0.
    TXImage3(TComponent* owner, int count);
    ~TXImage3() override;

    // Width rounded up to a multiple of 8, height to an even number (width
    // first), then a new row table: entry k = ScanLine(height - 1 - k).
    void ResizeBmp(int index, int width, int height);
    // Entry n of LogPal[index] = bytes 4n .. 4n + 2 of Pal, flags 0; the
    // bitmap gets a palette made from it.
    void AssignPalette(int index);
    // Asks for a palette file in the open dialog and reads it into Pal.
    void LoadPalette();
    // Text drawn on the canvas afterwards runs at angle tenths of a degree,
    // counter-clockwise, in an outline face.
    void SetFontAngle(TCanvas* canvas, int angle);

    int NumBmp;
    AnsiString PalFile;
    std::vector<std::unique_ptr<TBitmap>> Bmp;
    std::vector<std::unique_ptr<LOGPALETTE>> LogPal;
    std::vector<TRowTable> Rows;
    PaletteSource Pal{};
};

// Offers TXImage3 on the "Samples" page of a design environment.
void Register();
