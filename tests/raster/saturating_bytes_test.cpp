// The four-byte saturating add behind the 2 x 2 deposits, both forms, against
// SaturatingAdd byte by byte: every pair of byte values in every byte position,
// the other three positions seeded at random.

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>

#include "raster/pixel_math.h"

namespace {

using BytesAdd = std::uint32_t (*)(std::uint32_t, std::uint32_t);

struct FormCase {
    const char* name;
    BytesAdd add;
};

// Both forms run through the same test body, so they are held to identical results.
class SaturatingAddBytesTest : public testing::TestWithParam<FormCase> {};

// Each byte is added on its own and put back in its place, so no carry can cross into a neighbour.
// For example, 0xFF + 0x01 stays 0xFF and leaves the next byte alone.
std::uint32_t BytewiseModel(std::uint32_t p, std::uint32_t v)
{
    std::uint32_t sum = 0;
    for (int shift = 0; shift < 32; shift += 8) {
        const auto a = static_cast<std::uint8_t>(p >> shift);
        const auto b = static_cast<std::uint8_t>(v >> shift);
        sum |= std::uint32_t{raster::detail::SaturatingAdd(a, b)} << shift;
    }
    return sum;
}

TEST_P(SaturatingAddBytesTest, EveryBytePairInEveryPosition)
{
    std::mt19937 rng(2718);
    for (int shift = 0; shift < 32; shift += 8) {
        // Clears the byte under test: for shift 8 this is 0xFFFF00FF.
        const std::uint32_t others = ~(0xFFu << shift);
        for (std::uint32_t a = 0; a < 256; ++a) {
            for (std::uint32_t b = 0; b < 256; ++b) {
                // Random neighbours sometimes saturate too, so a carry leaking between bytes would
                // show up against the model.
                const std::uint32_t p = (rng() & others) | (a << shift);
                const std::uint32_t v = (rng() & others) | (b << shift);
                ASSERT_EQ(GetParam().add(p, v), BytewiseModel(p, v))
                    << std::hex << "p " << p << ", v " << v << ", byte " << shift / 8;
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Forms, SaturatingAddBytesTest,
                         testing::Values(FormCase{"Chosen", &raster::detail::SaturatingAddBytes},
                                         FormCase{"Portable", &raster::detail::SaturatingAddBytesPortable}),
                         [](const testing::TestParamInfo<FormCase>& info) {
                             // The name becomes part of the test's name, so it must be unique and
                             // use no spaces or punctuation.
                             return std::string(info.param.name);
                         });

}  // namespace
