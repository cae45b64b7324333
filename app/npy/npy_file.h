#pragma once
// A .npy input opened and its header read: the header checked for what
// Varnello reads (a 1-D or a 2-D array; a 2-D one of 1 to
// input::SweepReader::kMaxValues columns), the file standing at the body.

#include <cstdint>
#include <memory>
#include <string>

#include "app/input/input_file.h"
#include "app/npy/npy_header.h"

namespace npy {

struct OpenedNpy {
    std::unique_ptr<input::InputFile> file;  // null when `error` says why; else at the body's first byte
    NpyHeader header;
    std::uint64_t bodyBytes = 0;  // the product of the shape times the element's bytes
    std::string error;            // one line, naming the input
};

// Opens `path` ("-" for standard input) and reads its header, waiting for the
// bytes of a pipe; reads no byte past the header. Cost: three reads at most.
OpenedNpy OpenNpy(const std::string& path);

// How messages name the input: 'path', or standard input.
std::string QuotedName(const input::InputFile& file, const std::string& path);

}  // namespace npy
