#pragma once
// .npy files as numpy writes them, made byte by byte: the magic, the version,
// the header's length and its dict padded with spaces to a multiple of 64
// bytes and ended in '\n', then the body.

#include <bit>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace npy_test {

// The dict text as numpy writes it: "{'descr': '<f4', 'fortran_order': False, 'shape': (2, 3), }".
inline std::string Dict(std::string_view descr, bool fortran, const std::vector<std::uint64_t>& shape)
{
    std::string tuple = "(";
    for (std::size_t n = 0; n < shape.size(); ++n)
        tuple += (n ? ", " : "") + std::to_string(shape[n]);
    tuple += shape.size() == 1 ? ",)" : ")";
    return "{'descr': '" + std::string(descr) + "', 'fortran_order': " + (fortran ? "True" : "False") +
           ", 'shape': " + tuple + ", }";
}

// The header around `dict`, of format `major`.0.
inline std::string Header(std::string_view dict, int major = 1)
{
    const std::size_t prefix = major == 1 ? 10 : 12;
    std::string text(dict);
    while ((prefix + text.size() + 1) % 64 != 0)
        text += ' ';
    text += '\n';
    std::string bytes = "\x93NUMPY";
    bytes += static_cast<char>(major);
    bytes += '\0';
    const std::size_t length = text.size();
    for (std::size_t b = 0; b < prefix - 8; ++b)
        bytes += static_cast<char>((length >> (8 * b)) & 0xff);
    return bytes + text;
}

// The little-endian bytes of `value` as the element type `descr`.
inline std::string Element(std::string_view descr, double value)
{
    std::uint64_t bits = 0;
    std::size_t bytes = 0;
    if (descr == "<f4") {
        bits = std::bit_cast<std::uint32_t>(static_cast<float>(value));
        bytes = 4;
    } else if (descr == "<f8") {
        bits = std::bit_cast<std::uint64_t>(value);
        bytes = 8;
    } else if (descr == "<i2") {
        bits = static_cast<std::uint16_t>(static_cast<std::int16_t>(value));
        bytes = 2;
    } else if (descr == "<i4") {
        bits = static_cast<std::uint32_t>(static_cast<std::int32_t>(value));
        bytes = 4;
    } else if (descr == "|u1") {
        bits = static_cast<std::uint8_t>(value);
        bytes = 1;
    } else if (descr == "|i1") {
        bits = static_cast<std::uint8_t>(static_cast<std::int8_t>(value));
        bytes = 1;
    }
    std::string out;
    for (std::size_t b = 0; b < bytes; ++b)
        out += static_cast<char>((bits >> (8 * b)) & 0xff);
    return out;
}

// A whole file: `rows` is the array by rows (one row for a 1-D array, whose
// shape is then (n,)), stored in the order `fortran` says.
inline std::string File(std::string_view descr, bool fortran, const std::vector<std::vector<double>>& rows,
                        bool oneD = false, int major = 1)
{
    const std::uint64_t r = rows.size();
    const std::uint64_t c = rows.empty() ? 0 : rows[0].size();
    std::string bytes = Header(Dict(descr, fortran, oneD ? std::vector{c} : std::vector{r, c}), major);
    if (fortran) {
        for (std::uint64_t j = 0; j < c; ++j)
            for (std::uint64_t i = 0; i < r; ++i)
                bytes += Element(descr, rows[i][j]);
    } else {
        for (const auto& row : rows)
            for (const double v : row)
                bytes += Element(descr, v);
    }
    return bytes;
}

}  // namespace npy_test
