/*
 * Decodes array elements through one table that holds each type's descr, size and conversion
 * function. Lookups by type index the table directly, while a descr is searched for in it.
 * ConvertElements calls the function found there once per run of elements, so the type is not
 * tested again for each element.
 */
#include "app/npy/npy_element.h"

#include <array>
#include <bit>
#include <cstring>

namespace npy {

namespace {

// The little-endian bits at `from`.
template <class Bits>
Bits Load(const unsigned char* from)
{
    Bits bits = 0;
    if constexpr (std::endian::native == std::endian::little) {
        // memcpy, because an element may lie at an address that is not aligned for its type.
        std::memcpy(&bits, from, sizeof bits);
    } else {
        // The first byte is the lowest: 0x34 0x12 gives 0x34 | 0x12 << 8 = 0x1234.
        for (std::size_t b = 0; b < sizeof(Bits); ++b)
            bits = static_cast<Bits>(bits | static_cast<Bits>(Bits{from[b]} << (8 * b)));
    }
    return bits;
}

// An element stored little-endian as the bits `Bits`, read as `Value`. Packed
// elements (the stride of one element) take a loop of their own, which the
// compiler vectorises.
template <class Value, class Bits>
void Convert(const unsigned char* from, std::size_t stride, std::size_t count, double* to)
{
    static_assert(sizeof(Value) == sizeof(Bits));
    if (stride == sizeof(Bits)) {
        for (std::size_t n = 0; n < count; ++n)
            to[n] = static_cast<double>(std::bit_cast<Value>(Load<Bits>(from + n * sizeof(Bits))));
        return;
    }
    // The cast keeps the bits and only changes their reading: for '|i1' the byte 0xFF loads as 255
    // and becomes -1.0.
    for (std::size_t n = 0; n < count; ++n, from += stride)
        to[n] = static_cast<double>(std::bit_cast<Value>(Load<Bits>(from)));
}

struct Kind {
    std::string_view descr;
    std::size_t bytes;
    void (*convert)(const unsigned char*, std::size_t, std::size_t, double*);
};

// In the order of ElementType.
constexpr std::array<Kind, 6> kKinds{{
    {"<f4", 4, &Convert<float, std::uint32_t>},
    {"<f8", 8, &Convert<double, std::uint64_t>},
    {"<i2", 2, &Convert<std::int16_t, std::uint16_t>},
    {"<i4", 4, &Convert<std::int32_t, std::uint32_t>},
    {"|u1", 1, &Convert<std::uint8_t, std::uint8_t>},
    {"|i1", 1, &Convert<std::int8_t, std::uint8_t>},
}};

const Kind& KindOf(ElementType type)
{
    // The enumerator's value is the index, so a new type needs its row at the same position in
    // both lists.
    return kKinds[static_cast<std::size_t>(type)];
}

}  // namespace

std::optional<ElementType> ElementOfDescr(std::string_view descr)
{
    for (std::size_t n = 0; n < kKinds.size(); ++n) {
        // The whole descr must match, byte order mark included: '>f4' finds nothing.
        if (kKinds[n].descr == descr)
            return static_cast<ElementType>(n);
    }
    return std::nullopt;
}

std::string_view DescrOf(ElementType type)
{
    return KindOf(type).descr;
}

std::size_t ElementBytes(ElementType type)
{
    return KindOf(type).bytes;
}

void ConvertElements(ElementType type, const unsigned char* from, std::size_t stride, std::size_t count,
                     double* to)
{
    KindOf(type).convert(from, stride, count, to);
}

}  // namespace npy
