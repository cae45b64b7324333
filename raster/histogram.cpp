#include "histogram.h"

#include <cstddef>

#include "pixel_math.h"

namespace raster {
namespace {

using detail::LowByte;
using detail::SaturatingAdd;
using detail::SaturatingSub;

// Applies `change` to the counter of every key, from position n-1 down to 0.
// The counter of key k is byte x + k of the run that starts at entry 0.
template <typename Change>
void CountKeys(RowTable rows, const std::uint16_t* keys, std::int32_t x, std::int32_t n, Change change)
{
    if (n <= 0)
        return;
    std::uint8_t* const run = rows[0];
    for (std::int32_t i = n - 1; i >= 0; --i) {
        std::uint8_t& counter = run[std::ptrdiff_t{x} + keys[i]];
        counter = change(counter);
    }
}

}  // namespace

void HistInc(RowTable rows, const std::uint16_t* keys, std::int32_t x, std::int32_t n)
{
    CountKeys(rows, keys, x, n, [](std::uint8_t c) { return SaturatingAdd(c, 1); });
}

void HistDec(RowTable rows, const std::uint16_t* keys, std::int32_t x, std::int32_t n)
{
    CountKeys(rows, keys, x, n, [](std::uint8_t c) { return SaturatingSub(c, 1); });
}

void HistAdd(RowTable rows, const std::uint16_t* keys, std::int32_t x, std::int32_t n, std::uint16_t value)
{
    const std::uint8_t v = LowByte(value);
    CountKeys(rows, keys, x, n, [v](std::uint8_t c) { return SaturatingAdd(c, v); });
}

void HistSub(RowTable rows, const std::uint16_t* keys, std::int32_t x, std::int32_t n, std::uint16_t value)
{
    const std::uint8_t v = LowByte(value);
    CountKeys(rows, keys, x, n, [v](std::uint8_t c) { return SaturatingSub(c, v); });
}

}  // namespace raster
