#pragma once
// The formats of the user's input: one sweep per line of text, or records of
// 32-bit floats; and, read as continuous streams only, 16-bit integers and
// sound files; and numpy's .npy arrays, whose header tells which of the two
// they are read as (a 2-D array's rows are sweeps, a 1-D array is a stream).

#include <cstddef>
#include <string_view>

namespace input {

enum class Format { Csv, F32, S16, Audio, Npy };

// The format a file is read in when none is named: Audio for a name ending in
// .wav, .flac, .aif, .aiff or .ogg, Npy for one ending in .npy (in any case),
// Csv otherwise.
constexpr Format FormatOfName(std::string_view path)
{
    const std::size_t dot = path.rfind('.');
    if (dot == std::string_view::npos || path.find('/', dot) != std::string_view::npos)
        return Format::Csv;
    std::string_view extension = path.substr(dot + 1);
    for (const std::string_view known : {"wav", "flac", "aif", "aiff", "ogg", "npy"}) {
        if (extension.size() != known.size())
            continue;
        bool same = true;
        for (std::size_t n = 0; n < known.size(); ++n) {
            const char c = extension[n];
            same = same && (c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c) == known[n];
        }
        if (same)
            return known == "npy" ? Format::Npy : Format::Audio;
    }
    return Format::Csv;
}

}  // namespace input
