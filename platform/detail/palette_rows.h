#pragma once
// Rows of 8-bit palette indices turned into 32-bit colours through a table of
// 256 entries. Internal to the library; no toolkit.

#include <array>
#include <cstdint>
#include <span>

namespace vcl_detail {

class PaletteRows {
public:
    // With `lanes` (the default), rows are turned in vector lanes where the
    // processor has AVX-512 VBMI; without, one pixel at a time. The table is
    // read, not copied, and must outlive this object. Cost: O(256).
    explicit PaletteRows(std::span<const std::uint32_t, 256> table, bool lanes = true);

    // dst[i] = table[src[i]] for 0 <= i < n. Reads and writes nothing else.
    // Cost: one lookup per pixel, or in lanes about half a vector operation.
    void Convert(const std::uint8_t* src, std::uint32_t* dst, int n) const;

    // True when Convert works in vector lanes.
    bool InLanes() const { return lanes_; }

private:
    const std::uint32_t* table_;
    bool lanes_;
    // Byte b of entry i at 256 b + i: the table as four planes of bytes.
    alignas(64) std::array<std::uint8_t, 1024> planes_{};
};

}  // namespace vcl_detail
