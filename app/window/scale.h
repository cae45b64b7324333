#pragma once
// The value scale that Run draws on the window, left of the picture: an axis in
// column 50 from row 40 to row 439, 9 major ticks (columns 40 .. 50, every 50
// rows from 40 to 440), 40 minor ticks (columns 44 .. 50, every 10 rows from 40
// to 430) and nine labels from "+1.50" to "-0.50", 200 pixels per unit. Value w
// lies on window row 340 - 200 w. The scale belongs to no picture: a repaint of
// the window by the window system takes it away.

#include <string>

#include "app/input/value_range.h"
#include "platform/system.h"

class TCanvas;

// Draws with the canvas's pen and font; leaves its brush style at bsClear.
// For another range of values than -0.5 .. 1.5 (an input's --range) the labels
// name that range's values (see ScaleLabels), each placed so that its ink ends
// where the ink of "+1.50" ends at its place, 5 rows above its tick. A label
// fits when its ink so placed starts at or after column 0; labels that need an
// offset or a power of ten have their note above the top label, in the corner
// left of the band's line (columns 0 .. 59), or, when wider, from column 0
// rightward above the band's line (rows 0 .. 10).
// A unit (--unit) follows the note after a space, or stands alone where the
// note would ("V", "×1e-3 +1000 mV").
// Cost: up to 40 text layouts.
void DrawScale(TCanvas& canvas, const input::ValueRange& range = input::kDefaultRange,
               const std::string& unit = {});

// Column of the ticks' left end: every label must end before it.
inline constexpr int kTickLeft = 40;

// The face for the window's font, chosen at start-up: the first face of a short
// list (the stored "MS Sans Serif", then faces with Arial's widths) that the
// machine has and in which every label, at its position and in the canvas
// font's size, ends before column kTickLeft by the face's own glyph metrics.
// Empty when none does. Leaves the canvas's font as it was.
// Cost: one text layout per label and face tried.
AnsiString ChooseLabelFace(TCanvas& canvas);
