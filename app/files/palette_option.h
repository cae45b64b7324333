#pragma once
// A palette file named on the command line (--palette), the shipped palette
// that --render falls back on, and the shipped palettes that the window offers.

#include <optional>
#include <string>
#include <vector>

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

// Set by the program entry: the folder of the shipped palettes, where
// ShippedPalette finds vpdp.pal. Empty (the default): none was found.
extern std::string ShippedPaletteFolder;

// The palette files in `folder`: its regular files (or links to them) whose
// names end in ".pal" in any case, as full paths, sorted by file name. Empty
// when the folder is empty or cannot be read. Cost: one listing of the folder.
std::vector<std::string> PaletteFilesIn(const std::string& folder);

// True when `a` and `b` name the same file (through links and relative paths
// alike); false when either cannot be reached.
bool SameFile(const std::string& a, const std::string& b);
