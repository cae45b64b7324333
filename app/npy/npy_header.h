#pragma once
// The header of numpy's .npy format, read strictly:
//
//   "\x93NUMPY", the version as two bytes (1 0, 2 0 or 3 0), the length L of
//   the text that follows as 2 (version 1.0) or 4 bytes little-endian, and L
//   bytes of text: a Python dict literal with exactly the keys 'descr' (a
//   string), 'fortran_order' (True or False) and 'shape' (a tuple of whole
//   numbers), in any order, with white space between its tokens, an optional
//   trailing comma in the dict and the tuple, and only white space after the
//   closing brace (numpy pads with spaces and ends in "\n").
//
// Strings are quoted with ' or " and hold no backslash; a whole number is
// decimal digits, optionally followed by 'L' (as files written by Python 2
// have it), at most 2^63 - 1. The header is at most kMaxBytes long.
// The parser looks at no byte past the header: the body starts at Bytes().

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "app/npy/npy_element.h"

namespace npy {

struct NpyHeader {
    ElementType type = ElementType::F4;
    bool fortranOrder = false;
    std::vector<std::uint64_t> shape;  // at most kMaxDimensions
    std::size_t bytes = 0;             // the whole header, magic included: where the body starts
};

struct HeaderParse {
    enum class Status {
        Header,    // `header` holds it
        NeedMore,  // the bytes given are a beginning of a header: `need` bytes decide
        Bad,       // not a header that is read: `problem` says why
    };
    Status status = Status::NeedMore;
    std::size_t need = 0;
    std::string problem;  // a few words, no name ("version 4.0 of the .npy format is not read")
    NpyHeader header;
};

// Longest header read, magic and length fields included.
constexpr std::size_t kMaxHeaderBytes = 65536;
// Most dimensions in a shape.
constexpr std::size_t kMaxDimensions = 64;

// Reads the header at the start of `bytes`. Cost: O(header length), and no
// more bytes than the header.
HeaderParse ParseNpyHeader(std::span<const unsigned char> bytes);

}  // namespace npy
