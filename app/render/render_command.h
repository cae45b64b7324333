#pragma once
// varnello --render OUT.png --sweeps N [--palette FILE] [--persistence LIFE]:
// the picture after N sweeps written as PNG, without a window or a display;
// with --input, the picture after the input's sweeps (all of them, or the
// first N). The fades are those of the persistence chosen.

#include <ostream>
#include <string>

#include "app/command_line/command_line.h"

// Carries out a Command::Render line. The palette is --palette's file, or the
// shipped vpdp.pal found from `programFolder` (see ShippedPalette). Returns the
// exit status: 0 when the file is written; 2 when the palette or the input
// cannot be read or the output cannot be written (a usage error), 1 when the
// input holds a malformed line or record or fails while it is read; after one
// line on `errors`. In every failure no output file is left behind (one that
// was there before stays as it was). A progress line is drawn on `errors` when
// `showProgress` (it is a terminal) and the render runs for more than a second.
int RenderCommand(const CommandLine& line, const std::string& programFolder, std::ostream& errors,
                  bool showProgress);
