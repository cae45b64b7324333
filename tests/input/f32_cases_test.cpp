// f32 inputs and the events they yield, each read whole and cut into pieces of
// every small size and at random places.

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "read_events.h"
#include "support/case_name.h"

namespace {

using namespace input_test;

// The little-endian bytes of single-precision values given by their bit patterns.
std::string Bytes(const std::vector<std::uint32_t>& patterns)
{
    // Shifting takes the lowest byte first whatever the byte order of the machine, so 0x3F800000
    // (1.0) becomes 00 00 80 3F. The shift binds tighter than the &, so the mask applies to the
    // shifted value.
    std::string bytes;
    for (const std::uint32_t bits : patterns)
        for (int shift = 0; shift < 32; shift += 8)
            bytes += static_cast<char>(bits >> shift & 0xFF);
    return bytes;
}

struct F32Case {
    const char* name;
    std::size_t samples;
    std::string input;
    // The bit patterns of each record's values (model: each float widened to double).
    std::vector<std::vector<std::uint32_t>> records;
    // Null when the input ends exactly at the end of a record; otherwise the expected text of one
    // Malformed event.
    const char* problem = nullptr;  // at the end, about the record after the last
};

// The messages count the bytes that are missing, not those left over. With 3 samples a record has
// 12 bytes; four floats and one byte make 17, so 5 remain after the first record and 7 are
// missing. The csv text shows the byte order: "1,2\n" is 31 2C 32 0A and reads as 0x0A322C31.
const std::vector<F32Case>& Cases()
{
    static const std::vector<F32Case> cases = {
        {"bytes written out",
         2,
         std::string("\x00\x00\x80\x3f\x00\x00\xc0\xbf", 8),
         {{0x3F800000, 0xBFC00000}}},
        {"two whole records", 3, Bytes({1, 2, 3, 4, 5, 6}), {{1, 2, 3}, {4, 5, 6}}},
        {"one sample a record",
         1,
         Bytes({0x3F800000, 0x40000000, 0x80000000}),
         {{0x3F800000}, {0x40000000}, {0x80000000}}},
        {"a partial record at the end",
         3,
         Bytes({0x3F800000, 0x40000000, 0x40400000, 0x40800000}) + "\x01",
         {{0x3F800000, 0x40000000, 0x40400000}},
         "7 bytes short of a whole record"},
        {"a partial value at the end",
         1,
         Bytes({0x3F800000}) + std::string("\x00\x00\x80", 3),
         {{0x3F800000}},
         "1 byte short of a whole record"},
        {"less than one record", 4, Bytes({0x3F800000}), {}, "12 bytes short of a whole record"},
        {"empty input", 5, "", {}},
        {"NaN patterns",
         4,
         Bytes({0x7FC00000, 0xFFC00001, 0x7F800001, 0x7FFFFFFF}),
         {{0x7FC00000, 0xFFC00001, 0x7F800001, 0x7FFFFFFF}}},
        {"infinities, zeros and denormals",
         6,
         Bytes({0x7F800000, 0xFF800000, 0, 0x80000000, 1, 0x807FFFFF}),
         {{0x7F800000, 0xFF800000, 0, 0x80000000, 1, 0x807FFFFF}}},
        {"csv text read as f32", 2, "1,2\n3,4\n", {{0x0A322C31, 0x0A342C33}}},
    };
    return cases;
}

void PrintTo(const F32Case& c, std::ostream* out)
{
    *out << c.name;
}

class F32Cases : public testing::TestWithParam<F32Case> {};

TEST_P(F32Cases, YieldTheExpectedEvents)
{
    const F32Case& c = GetParam();
    const std::vector<ReadEvent> events = ReadWhole(Format::F32, c.samples, c.input);
    const std::size_t count = c.records.size() + (c.problem != nullptr ? 1 : 0);
    // One event for each record, one for a partial record if there is one, and End.
    ASSERT_EQ(events.size(), count + 1);
    EXPECT_EQ(events.back().kind, Event::End);
    for (std::size_t r = 0; r < c.records.size(); ++r) {
        const ReadEvent& e = events[r];
        ASSERT_EQ(e.kind, Event::Sweep) << r;
        // For f32 the line is the number of the record, counted from 1.
        EXPECT_EQ(e.line, static_cast<std::int64_t>(r + 1));
        // The running total up to the end of this record: the second record of 3 samples ends at 2
        // * 3 * 4 = 24 bytes.
        EXPECT_EQ(e.bytesRead, (r + 1) * c.samples * 4);
        ASSERT_EQ(e.values.size(), c.samples);
        for (std::size_t i = 0; i < c.samples; ++i) {
            const auto bits = c.records[r][i];
            const float expected = std::bit_cast<float>(bits);
            // Only NaN-ness and sign are compared. Widening may turn a signalling NaN such as
            // 0x7F800001 into a quiet one, so its other bits cannot be relied on.
            if (std::isnan(expected)) {
                EXPECT_TRUE(std::isnan(e.values[i])) << r << " " << i;
                EXPECT_EQ(std::signbit(e.values[i]), std::signbit(expected)) << r << " " << i;
            } else {
                // A double holds each finite float exactly, denormals included, so the bits must
                // match with no tolerance. Comparing bits also tells -0 from 0.
                EXPECT_EQ(std::bit_cast<std::uint64_t>(e.values[i]),
                          std::bit_cast<std::uint64_t>(static_cast<double>(expected)))
                    << r << " " << i << ": " << e.values[i];
            }
        }
    }
    if (c.problem != nullptr) {
        const ReadEvent& e = events[c.records.size()];
        EXPECT_EQ(e.kind, Event::Malformed);
        EXPECT_EQ(e.line, static_cast<std::int64_t>(c.records.size() + 1));
        EXPECT_EQ(e.problem, c.problem);
        // The bytes of the partial record count as read too.
        EXPECT_EQ(e.bytesRead, c.input.size());
    }
}

TEST_P(F32Cases, YieldTheSameEventsWhateverTheCuts)
{
    const F32Case& c = GetParam();
    ExpectSameEventsWhateverTheCuts(Format::F32, c.samples, c.input, 13, 40, 4321);
}

INSTANTIATE_TEST_SUITE_P(F32, F32Cases, testing::ValuesIn(Cases()), test_support::CaseName());

// Many records of seeded random bit patterns, against the model (each float
// widened to double), whatever the cuts.
TEST(F32Records, AreTheWidenedFloatsOfRandomBytes)
{
    // One generator makes both the patterns and the cuts, so a change to the sample sizes or their
    // order also changes the data of the sizes that follow.
    std::mt19937 rng(2024);
    for (const std::size_t samples : {1u, 3u, 600u}) {
        std::vector<std::uint32_t> patterns(samples * 25);
        for (std::uint32_t& bits : patterns)
            bits = static_cast<std::uint32_t>(rng());
        // Two bytes of a 26th record, too few for even one value, so samples * 4 - 2 bytes are
        // missing: 2, 10 and 2398 for the three sizes.
        const std::string input = Bytes(patterns) + "xy";
        const std::vector<ReadEvent> events =
            ReadCut(Format::F32, samples, input, RandomCuts(input.size(), 40, rng));
        // 25 records, the Malformed event and End.
        ASSERT_EQ(events.size(), 25u + 2u);
        for (std::size_t r = 0; r < 25; ++r)
            for (std::size_t i = 0; i < samples; ++i) {
                const float f = std::bit_cast<float>(patterns[r * samples + i]);
                const double v = events[r].values[i];
                // Random patterns can be NaN, which == would never match, and the sign test
                // catches a zero that lost its minus.
                ASSERT_TRUE(std::isnan(f) ? std::isnan(v)
                                          : v == static_cast<double>(f) && std::signbit(v) == std::signbit(f))
                    << samples << " samples, record " << r << " value " << i;
            }
        EXPECT_EQ(events[25].kind, Event::Malformed);
        EXPECT_EQ(events[25].problem, std::to_string(samples * 4 - 2) + " bytes short of a whole record");
    }
}

}  // namespace
