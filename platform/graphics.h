#pragma once
// Colours, bitmaps, brushes, fonts and canvases.

#include <cstdint>
#include <vector>

#include "platform/gdi.h"
#include "platform/system.h"

// 0x00BBGGRR, or a system colour (high bit set) that follows the desktop's theme.
using TColor = std::uint32_t;
inline constexpr TColor clBlack = 0x000000;
inline constexpr TColor clWhite = 0xFFFFFF;
inline constexpr TColor clBtnFace = 0x8000000F;
inline constexpr TColor clWindowText = 0x80000008;

enum TPixelFormat { pf8bit };

class TBitmap;

namespace vcl_detail {
class CanvasSurface;

// Told before a bitmap's pixels, size, format or palette change and before it
// is destroyed, so that work that still refers to the bitmap can finish first.
class BitmapObserver {
public:
    virtual void BitmapChanging(const TBitmap& bitmap) = 0;

protected:
    ~BitmapObserver() = default;
};
}  // namespace vcl_detail

// An 8-bit bitmap: one palette index per pixel, kept bottom-up in one block
// whose row stride is the width rounded up to a multiple of 4. Every change of
// size and every new palette gives it new storage (the pixels are kept; new
// area is 0), so pointers into the old storage are then stale.
class TBitmap {
public:
    TBitmap() = default;
    TBitmap(const TBitmap&) = delete;
    TBitmap& operator=(const TBitmap&) = delete;
    ~TBitmap();

    int Width() const { return width_; }
    int Height() const { return height_; }
    // Setting the value the bitmap already has changes nothing. Negative sizes count as 0.
    void SetWidth(int width);
    void SetHeight(int height);

    TPixelFormat PixelFormat() const { return pf8bit; }
    // pf8bit is the only format; setting it keeps the bitmap as it is.
    void SetPixelFormat(TPixelFormat format);

    // The palette that the bitmap owns (empty until one is given).
    const HPALETTE& Palette() const { return palette_; }
    // Takes ownership of the handle and releases the palette held before.
    void SetPalette(HPALETTE palette);

    // First pixel of a row counted from the top (0 = top row).
    // Precondition: 0 <= row < Height().
    std::uint8_t* ScanLine(int row);
    const std::uint8_t* ScanLine(int row) const;

    // Bytes from one row to the next in storage.
    int Stride() const { return (width_ + 3) & ~3; }

    // Internal to the library: register interest in changes (see BitmapObserver).
    void Watch(vcl_detail::BitmapObserver* observer) const;
    void Unwatch(vcl_detail::BitmapObserver* observer) const;

private:
    void Changing() const;
    void Reallocate(int width, int height);

    int width_ = 0;
    int height_ = 0;
    std::vector<std::uint8_t> pixels_;
    HPALETTE palette_;
    mutable std::vector<vcl_detail::BitmapObserver*> observers_;
};

enum TBrushStyle { bsSolid, bsClear };

struct TBrush {
    TBrushStyle Style = bsSolid;
    TColor Color = clWhite;
};

// A font: a face, a size and a colour, held as a LOGFONT handle that the font
// owns. Copies duplicate the handle.
class TFont {
public:
    TFont();
    TFont(const TFont& other);
    TFont& operator=(const TFont& other);

    AnsiString Name() const;
    void SetName(const AnsiString& name);
    // Negative: character height in pixels; positive: cell height.
    int Height() const;
    void SetHeight(int height);

    // The current handle; valid until the font changes.
    const HFONT& Handle() const { return handle_; }
    // Takes ownership of a handle that the caller made; the font releases it
    // when it is replaced or destroyed.
    void SetHandle(HFONT handle);

    TColor Color = clWindowText;

private:
    void Rebuild(const LOGFONT& record);
    HFONT handle_;
};

struct TPoint {
    int x = 0;
    int y = 0;
};

// A rectangle: Left and Top inside, Right and Bottom just outside.
struct TRect {
    int Left = 0;
    int Top = 0;
    int Right = 0;
    int Bottom = 0;
};

// Drawing on a control's surface, in the control's logical pixels: the same
// coordinates hold at every screen scale, and each logical pixel covers the
// same device pixels on every canvas of a window.
class TCanvas {
public:
    explicit TCanvas(vcl_detail::CanvasSurface& surface) : surface_(surface) {}
    TCanvas(const TCanvas&) = delete;
    TCanvas& operator=(const TCanvas&) = delete;

    // Sets the pen position without drawing.
    void MoveTo(int x, int y);
    // Draws with the pen (black, one pixel) from the pen position toward (x, y),
    // the end point excluded; the end becomes the pen position.
    void LineTo(int x, int y);
    // Draws text with the top-left corner of its cell at (x, y) in Font, on a
    // background of Brush.Color unless Brush.Style is bsClear. The pen moves to
    // the end of the text.
    void TextOut(int x, int y, const AnsiString& text);
    // Copies the whole bitmap through its palette with its top-left pixel at (x, y).
    void Draw(int x, int y, const TBitmap* bitmap);

    // The face that text is drawn in: Font's face when the machine has it,
    // otherwise the face that stands in for it.
    AnsiString TextFace() const;
    // The box that the glyphs of text cover when TextOut draws it at (0, 0), from
    // the font's own glyph outlines, rounded outward to whole pixels; all 0 for
    // text without ink. Cost: one layout of the text.
    TRect TextInkBounds(const AnsiString& text) const;

    TPoint PenPos() const { return pen_; }

    TBrush Brush;
    TFont Font;

private:
    vcl_detail::CanvasSurface& surface_;
    TPoint pen_;
};
