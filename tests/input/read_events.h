#pragma once
// Reading a whole input through a SweepReader, fed in pieces cut where a test
// says, and the events that it yields, for comparison.

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <ostream>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "app/input/sweep_reader.h"

namespace input_test {

using input::Format;
using input::SweepReader;
using Event = SweepReader::Event;

// One event other than NeedInput, with what the reader said about it.
struct ReadEvent {
    Event kind = Event::End;
    std::int64_t line = 0;        // Sweep, Malformed
    std::vector<double> values;   // Sweep
    std::string problem;          // Malformed
    std::uint64_t bytesRead = 0;  // BytesRead() right after the event
};

// Values alike bit for bit: -0 differs from 0, and a NaN equals only its own pattern.
inline bool SameBits(const std::vector<double>& a, const std::vector<double>& b)
{
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](double x, double y) {
        return std::bit_cast<std::uint64_t>(x) == std::bit_cast<std::uint64_t>(y);
    });
}

inline bool operator==(const ReadEvent& a, const ReadEvent& b)
{
    return a.kind == b.kind && a.line == b.line && SameBits(a.values, b.values) && a.problem == b.problem &&
           a.bytesRead == b.bytesRead;
}

inline const char* Name(Event kind)
{
    switch (kind) {
    case Event::NeedInput:
        return "NeedInput";
    case Event::Sweep:
        return "Sweep";
    case Event::Malformed:
        return "Malformed";
    case Event::End:
        return "End";
    }
    return "?";
}

inline void PrintTo(const ReadEvent& e, std::ostream* out)
{
    *out << Name(e.kind) << " line " << e.line << " after " << e.bytesRead << " bytes";
    if (e.kind == Event::Malformed)
        *out << ": " << e.problem;
    if (e.kind == Event::Sweep) {
        *out << ": " << e.values.size() << " values";
        for (std::size_t i = 0; i < std::min<std::size_t>(e.values.size(), 8); ++i)
            *out << (i == 0 ? " " : ", ") << e.values[i];
        if (e.values.size() > 8)
            *out << ", ...";
    }
}

// Reads events until the reader needs input or has ended; appends all but NeedInput.
// Returns true at End.
inline bool Drain(SweepReader& reader, std::vector<ReadEvent>& events)
{
    for (;;) {
        const Event kind = reader.Next();
        if (kind == Event::NeedInput)
            return false;
        ReadEvent e{kind, 0, {}, {}, reader.BytesRead()};
        if (kind == Event::Sweep) {
            e.line = reader.Line();
            e.values.assign(reader.Values().begin(), reader.Values().end());
        } else if (kind == Event::Malformed) {
            e.line = reader.Line();
            e.problem = reader.Problem();
        }
        events.push_back(std::move(e));
        if (kind == Event::End)
            return true;
    }
}

// The events of `input` fed in pieces that end at `cuts` (ascending offsets; empty
// pieces allowed), then finished. Checks that End stays End.
inline std::vector<ReadEvent> ReadCut(SweepReader& reader, std::string_view input,
                                      const std::vector<std::size_t>& cuts)
{
    std::vector<ReadEvent> events;
    std::size_t from = 0;
    for (const std::size_t cut : cuts) {
        reader.Feed(input.substr(from, cut - from));
        from = cut;
        EXPECT_FALSE(Drain(reader, events)) << "End before Finish()";
        EXPECT_EQ(reader.BytesRead(), from) << "NeedInput before everything fed was read";
    }
    reader.Feed(input.substr(from));
    Drain(reader, events);
    reader.Finish();
    EXPECT_TRUE(Drain(reader, events));
    EXPECT_EQ(reader.Next(), Event::End) << "End is followed by End";
    return events;
}

inline std::vector<ReadEvent> ReadCut(Format format, std::size_t samples, std::string_view input,
                                      const std::vector<std::size_t>& cuts)
{
    SweepReader reader(format, samples);
    return ReadCut(reader, input, cuts);
}

inline std::vector<ReadEvent> ReadWhole(Format format, std::size_t samples, std::string_view input)
{
    return ReadCut(format, samples, input, {});
}

// Cuts every `size` bytes.
inline std::vector<std::size_t> EverySize(std::size_t length, std::size_t size)
{
    std::vector<std::size_t> cuts;
    for (std::size_t at = size; at < length; at += size)
        cuts.push_back(at);
    return cuts;
}

// `count` cuts at random places, repeats (empty pieces) included.
inline std::vector<std::size_t> RandomCuts(std::size_t length, std::size_t count, std::mt19937& rng)
{
    std::uniform_int_distribution<std::size_t> place(0, length);
    std::vector<std::size_t> cuts(count);
    for (std::size_t& cut : cuts)
        cut = place(rng);
    std::sort(cuts.begin(), cuts.end());
    return cuts;
}

// The same events whole, in pieces of every size 1 .. maxSize and at `randomSplits`
// sets of random cuts.
inline void ExpectSameEventsWhateverTheCuts(Format format, std::size_t samples, std::string_view input,
                                            std::size_t maxSize, int randomSplits, std::uint32_t seed)
{
    const std::vector<ReadEvent> whole = ReadWhole(format, samples, input);
    for (std::size_t size = 1; size <= maxSize; ++size)
        ASSERT_EQ(ReadCut(format, samples, input, EverySize(input.size(), size)), whole)
            << "pieces of " << size << " bytes";
    std::mt19937 rng(seed);
    for (int split = 0; split < randomSplits; ++split) {
        const std::size_t count = std::uniform_int_distribution<std::size_t>(1, 12)(rng);
        const std::vector<std::size_t> cuts = RandomCuts(input.size(), count, rng);
        ASSERT_EQ(ReadCut(format, samples, input, cuts), whole) << "random split " << split;
    }
}

}  // namespace input_test
