// f32 and s16 streams: the picked channels of each whole instant, converted
// exactly, whatever the cuts; a rest short of a whole instant is dropped.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "app/stream/binary_instant_reader.h"
#include "stream_events.h"
#include "support/case_name.h"

namespace {

using namespace stream_test;
using stream::BinaryInstantReader;
using stream::ChannelPick;
using stream::F32Sample;
using stream::S16Sample;

// Little-endian bytes of values given by their bit patterns, `width` bytes each.
std::string Bytes(const std::vector<std::uint32_t>& patterns, int width)
{
    // The lowest byte goes first: 0x3F800000 at width 4 gives 00 00 80 3F. The shift binds tighter
    // than &, and a width of 2 drops the upper half of the pattern.
    std::string bytes;
    for (const std::uint32_t bits : patterns)
        for (int shift = 0; shift < width * 8; shift += 8)
            bytes += static_cast<char>(bits >> shift & 0xFF);
    return bytes;
}

std::string F32(const std::vector<std::uint32_t>& patterns)
{
    return Bytes(patterns, 4);
}

std::string S16(const std::vector<std::uint32_t>& patterns)
{
    return Bytes(patterns, 2);
}

double Float(std::uint32_t bits)
{
    // The bits are taken over unchanged and then widened to double, which holds a float's value
    // exactly; this is how the subnormal pattern becomes an expected value.
    return std::bit_cast<float>(bits);
}

struct BinaryCase {
    const char* name;
    bool s16;
    std::size_t channels;
    ChannelPick pick;  // drawn, watched
    std::string input;
    // Instant takes the watched value first, the reverse of pick: {2, 0} over the channels 1, 2, 3
    // gives Instant(1, 3). A single value stands for both when the two channels are the same.
    std::vector<Item> items;
};

constexpr std::uint32_t kOne = 0x3F800000;  // 1.0f
constexpr std::uint32_t kTwo = 0x40000000;
constexpr std::uint32_t kThree = 0x40400000;
constexpr std::uint32_t kFour = 0x40800000;
constexpr std::uint32_t kMinusZero = 0x80000000;
constexpr std::uint32_t kNaN = 0x7FC00001;
constexpr std::uint32_t kTiny = 0x00000001;  // the least subnormal

const std::vector<BinaryCase>& Cases()
{
    // Literals with zero bytes are given their length, since they would otherwise end at the first
    // zero. In the last case five samples and a stray byte make 11 bytes: the first 6 are one
    // instant, 3 watched and 1 drawn, and the other 5 are dropped.
    static const std::vector<BinaryCase> cases = {
        {"f32 bytes written out",
         false,
         2,
         {1, 0},
         std::string("\x00\x00\x80\x3f\x00\x00\xc0\xbf", 8),
         {Instant(1.0, -1.5)}},
        {"f32 one channel",
         false,
         1,
         {0, 0},
         F32({kOne, kTwo, kMinusZero}),
         {Instant(1), Instant(2), Instant(-0.0)}},
        {"f32 the third of three drawn, the first watched",
         false,
         3,
         {2, 0},
         F32({kOne, kTwo, kThree, kFour, kOne, kTwo}),
         {Instant(1, 3), Instant(4, 2)}},
        {"f32 the watched channel after the drawn",
         false,
         3,
         {0, 1},
         F32({kOne, kTwo, kThree}),
         {Instant(2, 1)}},
        {"f32 one channel both watched and drawn",
         false,
         4,
         {3, 3},
         F32({kOne, kTwo, kThree, kFour}),
         {Instant(4)}},
        {"f32 exact", false, 2, {1, 0}, F32({kNaN, kTiny}), {Instant(Float(kNaN), Float(kTiny))}},
        {"f32 a partial instant dropped",
         false,
         3,
         {2, 0},
         F32({kOne, kTwo, kThree, kFour, kOne}) + "\x01",
         {Instant(1, 3)}},
        {"f32 a partial value dropped",
         false,
         1,
         {0, 0},
         F32({kOne}) + std::string("\x00\x00\x80", 3),
         {Instant(1)}},
        {"f32 less than one instant", false, 4, {0, 0}, F32({kOne, kTwo}), {}},
        {"f32 empty", false, 2, {0, 0}, "", {}},
        {"s16 bytes written out",
         true,
         2,
         {1, 0},
         std::string("\x00\x80\xff\x7f", 4),
         {Instant(-1.0, 32767 / 32768.0)}},
        {"s16 one channel",
         true,
         1,
         {0, 0},
         S16({0, 1, 0xFFFF, 0x4000}),
         {Instant(0), Instant(1 / 32768.0), Instant(-1 / 32768.0), Instant(0.5)}},
        {"s16 the second of two drawn",
         true,
         2,
         {1, 0},
         S16({0x4000, 0xC000, 0x2000, 0xE000}),
         {Instant(0.5, -0.5), Instant(0.25, -0.25)}},
        {"s16 a partial instant dropped",
         true,
         3,
         {0, 2},
         S16({1, 2, 3, 4, 5}) + "\x07",
         {Instant(3 / 32768.0, 1 / 32768.0)}},
    };
    return cases;
}

class BinaryCases : public testing::TestWithParam<BinaryCase> {};

TEST_P(BinaryCases, YieldThePickedValuesWhateverTheCuts)
{
    const BinaryCase& c = GetParam();
    // The first number handed over below follows from this: two s16 channels make 4 bytes and give
    // 9, one past two whole instants.
    const std::size_t instantBytes = c.channels * (c.s16 ? 2 : 4);
    // The sample type is a template argument, so the flag has to choose between two reader types
    // here; both branches give the same kind of list.
    const std::vector<Item> items =
        c.s16 ? ReadWhateverTheCuts(BinaryInstantReader<S16Sample>(c.channels, c.pick), c.input,
                                    2 * instantBytes + 1, 20, 5)
              : ReadWhateverTheCuts(BinaryInstantReader<F32Sample>(c.channels, c.pick), c.input,
                                    2 * instantBytes + 1, 20, 5);
    EXPECT_EQ(items, c.items);
}

INSTANTIATE_TEST_SUITE_P(Cases, BinaryCases, testing::ValuesIn(Cases()), test_support::CaseName());

// Instants wider than any piece: the two picked samples are gathered from
// pieces that each hold a few bytes of the instant.
TEST(BinaryWideInstants, AreGatheredAcrossPieces)
{
    constexpr std::size_t kChannels = 1000;
    // A sample's value is its position in the stream, 0 to 2999, so a sample taken from the wrong
    // place shows as a wrong number. Staying below 32768 keeps the values positive.
    std::vector<std::uint32_t> values;
    for (std::size_t instant = 0; instant < 3; ++instant)
        for (std::size_t channel = 0; channel < kChannels; ++channel)
            values.push_back(static_cast<std::uint32_t>(instant * kChannels + channel));
    const std::string input = S16(values);
    // Channel 998 is drawn and 3 watched, so the watched sample arrives first and has to be kept
    // over nearly the whole 2000-byte instant until the drawn one comes.
    const BinaryInstantReader<S16Sample> fresh(kChannels, {998, 3});
    const std::vector<Item> expected = {Instant(3 / 32768.0, 998 / 32768.0),
                                        Instant(1003 / 32768.0, 1998 / 32768.0),
                                        Instant(2003 / 32768.0, 2998 / 32768.0)};
    EXPECT_EQ(ReadCut(fresh, input, {}), expected);
    // The sizes are odd, so cuts fall inside 2-byte samples; 1999 and 2001 lie one byte to either
    // side of a whole instant.
    for (const std::size_t size : {1, 3, 7, 1999, 2001})
        EXPECT_EQ(ReadCut(fresh, input, EverySize(input.size(), size)), expected) << "pieces of " << size;
}

}  // namespace
