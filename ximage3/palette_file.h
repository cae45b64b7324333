#pragma once
// Reading a palette file: raw bytes, no header; the first 1024 are 256
// entries of red, green, blue and one unused byte.

#include <array>
#include <cstdint>
#include <istream>

#include "platform/system.h"

inline constexpr std::size_t kPaletteBytes = 1024;
using PaletteSource = std::array<std::uint8_t, kPaletteBytes>;

// Reads up to 1024 bytes, one at a time, into pal[0], pal[1], ...; a read that
// gets no byte leaves its target as it was, and every read after it fails
// too. Never reads beyond byte 1024 of the stream.
void ReadPaletteBytes(std::istream& in, PaletteSource& pal);

// Opens the named file read-only in binary mode and reads it as above. A name
// that cannot be opened (missing, unreadable, a directory) leaves pal unchanged.
void ReadPaletteFile(const AnsiString& name, PaletteSource& pal);
