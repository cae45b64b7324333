#pragma once
// The readout under the pointer: while the pointer is over the picture, one
// line in the band above it about the pixel there (readout_text.h): the value
// of its row in the units of the values drawn (the input's range, with an
// input), its column (and, with an input, the position in the last sweep that
// the column shows) and its intensity. Gone when the pointer leaves.
//
// The line is renewed after the picture has painted, so at most once per
// screen frame however fast sweeps are drawn or the pointer moves: the pointer
// moving only asks for a paced repaint of the picture. Until the pointer is
// over the picture the line's label is hidden, and it takes no focus.
//
// The band is shared with the input's note (window_input.h): the line stands
// to the right of the note when both fit in the picture's width, and takes the
// note's place while the pointer is over the picture when they do not. Both are
// labels, which repaint all they cover whenever their text or place changes.

#include <optional>

#include "platform/canvas.h"

class TForm1;

// Start-up: the line's label and the picture's pointer and paint handlers.
void AddPointerReadout(TForm1& form);

// The picture's pixel under the pointer (from its top-left corner), while the
// pointer is over the picture.
std::optional<TPoint> PointerOnPicture();

// The picture's pixel where its menu was last opened: where the pointer was
// last over the picture (a right click opens it there), or the point that a
// key opened it at (NoteMenuPoint); nullopt before either.
std::optional<TPoint> MenuPointOnPicture();
// A key opens the picture's menu at `at` (a pixel of the picture).
void NoteMenuPoint(TPoint at);

// The note's text has changed: the line and the note are placed again.
void ArrangeBand();
