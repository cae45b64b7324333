#pragma once
// Inline helpers shared by the kit's routines: pixel addressing, byte
// arithmetic with saturation, and the pattern word's rotation.
// Not part of the public interface; include raster.h for that.

#include <cstddef>
#include <cstdint>

#include "types.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace raster::detail {

// Signed distance in bytes from the row of entry 0 to the row of entry 1.
// Precondition: the table has at least two entries.
inline std::ptrdiff_t Stride(RowTable rows)
{
    return rows[1] - rows[0];
}

// Address of pixel (x, y): one table lookup, one index.
inline std::uint8_t* PixelAt(RowTable rows, std::int32_t x, std::int32_t y)
{
    return rows[y] + x;
}

// Low byte of a colour or value argument: the only part that counts.
inline std::uint8_t LowByte(std::uint32_t value)
{
    return static_cast<std::uint8_t>(value & 0xFFu);
}

// p + v, stopping at 255.
inline std::uint8_t SaturatingAdd(std::uint8_t p, std::uint8_t v)
{
    const unsigned sum = unsigned{p} + v;
    return static_cast<std::uint8_t>(sum > 255u ? 255u : sum);
}

// The byte b in each of the four bytes of a word.
inline std::uint32_t RepeatByte(std::uint8_t b)
{
    return b * 0x01010101u;
}

// SaturatingAdd on each of the four bytes of p and v at once, in ordinary integer
// operations: the sums of the low seven bits cannot carry out of a byte; the top
// bits are added by exclusive or, a byte whose true sum passed 255 is found from its
// carry out of bit 7, and 0x80 there becomes 0xFF through (c << 1) - (c >> 7).
// About a dozen operations; SaturatingAddBytes is this where there is no SSE2.
inline std::uint32_t SaturatingAddBytesPortable(std::uint32_t p, std::uint32_t v)
{
    constexpr std::uint32_t kLow7 = 0x7F7F7F7Fu;
    constexpr std::uint32_t kTop = 0x80808080u;
    const std::uint32_t sum = ((p & kLow7) + (v & kLow7)) ^ ((p ^ v) & kTop);
    const std::uint32_t carry = ((p & v) | ((p | v) & ~sum)) & kTop;
    return sum | ((carry << 1) - (carry >> 7));
}

// SaturatingAdd on each of the four bytes of p and v: one saturating vector add
// where the processor has SSE2 (every x86-64), else SaturatingAddBytesPortable.
inline std::uint32_t SaturatingAddBytes(std::uint32_t p, std::uint32_t v)
{
#if defined(__SSE2__)
    const __m128i sum =
        _mm_adds_epu8(_mm_cvtsi32_si128(static_cast<int>(p)), _mm_cvtsi32_si128(static_cast<int>(v)));
    return static_cast<std::uint32_t>(_mm_cvtsi128_si32(sum));
#else
    return SaturatingAddBytesPortable(p, v);
#endif
}

// p - v, stopping at 0.
inline std::uint8_t SaturatingSub(std::uint8_t p, std::uint8_t v)
{
    return static_cast<std::uint8_t>(p >= v ? p - v : 0);
}

// Rotates a pattern word right by one bit; returns the bit that left bit 0.
inline bool RotatePattern(std::uint16_t& pattern)
{
    const bool bit = (pattern & 1u) != 0;
    pattern = static_cast<std::uint16_t>((pattern >> 1) | (bit ? 0x8000u : 0u));
    return bit;
}

}  // namespace raster::detail
