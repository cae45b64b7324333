#pragma once
// The element types of a .npy array that are read, and their values as
// doubles: as stored, integers not scaled. Every conversion is exact.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

namespace npy {

// '<f4', '<f8', '<i2', '<i4', '|u1', '|i1'.
enum class ElementType : std::uint8_t { F4, F8, I2, I4, U1, I1 };

// The type that numpy's descr names; nullopt for any other.
std::optional<ElementType> ElementOfDescr(std::string_view descr);
std::string_view DescrOf(ElementType type);
std::size_t ElementBytes(ElementType type);

// Converts `count` elements of `type` into `to`, the first at `from` and each
// next one `stride` bytes further. Precondition: count == 0, or the bytes from
// `from` to `from` + (count - 1) stride + ElementBytes(type) are readable.
// Cost: O(count).
void ConvertElements(ElementType type, const unsigned char* from, std::size_t stride, std::size_t count,
                     double* to);

}  // namespace npy
