#pragma once
// A palette file named on the command line (--palette), and the shipped palette
// that --render falls back on.

#include <optional>
#include <string>

// Set by the program entry from --palette, as a full path: start-up then loads
// this file as the palette dialog loads a chosen one, and shows no dialog.
// Empty (the default): the dialog asks.
extern std::string CommandLinePalette;

// Why the file cannot be read as a palette ("No such file or directory", "Is a
// directory", "Permission denied"), or nullopt when it can. A file of any
// length that can be read is a palette, an empty one included.
std::optional<std::string> PaletteFileProblem(const std::string& path);

// The full path of `path`, as the dialog would hand it back.
std::string FullPalettePath(const std::string& path);

// vpdp.pal beside the program in `programFolder`: in the installed palettes
// folder (<prefix>/share/varnello/palettes for <prefix>/bin) or, for a program
// in the build tree, in the build's palettes folder. Empty when neither holds it.
std::string ShippedPalette(const std::string& programFolder);
