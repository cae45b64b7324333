#pragma once
// Drawing on a control's surface: pen, brush, text and bitmaps.

#include "platform/color.h"
#include "platform/font.h"
#include "platform/system.h"

class TBitmap;

namespace vcl_detail {
class CanvasSurface;
}  // namespace vcl_detail

enum TBrushStyle { bsSolid, bsClear };

struct TBrush {
    TBrushStyle Style = bsSolid;
    TColor Color = clWhite;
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
