#pragma once
// varnello --render OUT.png --sweeps N [--palette FILE]: the picture after N
// sweeps written as PNG, without a window or a display.

#include <ostream>
#include <string>

#include "app/command_line/command_line.h"

// Carries out a Command::Render line. The palette is --palette's file, or the
// shipped vpdp.pal found from `programFolder` (see ShippedPalette). Returns the
// exit status: 0 when the file is written; 2 when the palette cannot be read or
// the output cannot be written, after one line on `errors`, and then no output
// file is left behind (one that was there before stays as it was).
int RenderCommand(const CommandLine& line, const std::string& programFolder, std::ostream& errors);
