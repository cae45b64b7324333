/*
 * Copies palette bytes from a stream, or from a named file opened as one; short input changes only
 * the leading entries.
 */
#include "ximage3/palette_file.h"

#include <fstream>

void ReadPaletteBytes(std::istream& in, PaletteSource& pal)
{
    for (std::uint8_t& target : pal) {
        char byte;
        if (in.get(byte))
            target = static_cast<std::uint8_t>(byte);
    }
}

void ReadPaletteFile(const AnsiString& name, PaletteSource& pal)
{
    std::ifstream in(name, std::ios::in | std::ios::binary);
    ReadPaletteBytes(in, pal);
}
