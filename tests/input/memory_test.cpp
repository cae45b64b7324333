// The reader's memory stays bounded whatever the input: a line of more values
// than a sweep may hold, and an input of many megabytes, are read while the bytes
// allocated by the program stay under a bound far below what keeping the text or
// the values would take.
//
// The executable's operator new and delete count the bytes allocated and not
// yet freed, and their highest mark (support/allocation_count.h).

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <string>

#include "support/allocation_count.h"
#include "read_events.h"

namespace {

using namespace input_test;

constexpr std::size_t kPiece = 64 * 1024;

// `head`, then `piece` repeated to at least `bytes` bytes, then `tail`; the events
// counted, the values summed.
struct Tally {
    int sweeps = 0;
    int malformed = 0;
    std::int64_t lastLine = 0;
    std::string problem;
    std::size_t values = 0;
};

Tally ReadRepeated(SweepReader& reader, const std::string& head, const std::string& piece, std::size_t bytes,
                   const std::string& tail)
{
    Tally tally;
    const auto drain = [&] {
        for (Event e = reader.Next(); e != Event::NeedInput && e != Event::End; e = reader.Next()) {
            tally.lastLine = reader.Line();
            if (e == Event::Sweep) {
                ++tally.sweeps;
                tally.values += reader.Values().size();
            } else if (++tally.malformed == 1) {
                tally.problem = reader.Problem();
            }
        }
    };
    reader.Feed(head);
    drain();
    for (std::size_t fed = 0; fed < bytes; fed += piece.size()) {
        reader.Feed(piece);
        drain();
    }
    reader.Feed(tail);
    drain();
    reader.Finish();
    drain();
    return tally;
}

std::string Repeats(const std::string& text)
{
    std::string piece;
    while (piece.size() + text.size() <= kPiece)
        piece += text;
    return piece;
}

// The values of one line, in a vector that grows by doubling: at most twice
// kMaxValues doubles while it moves to a larger block.
constexpr std::int64_t kValuesBound = 2 * SweepReader::kMaxValues * sizeof(double);

TEST(Memory, ALineOfTwoMillionValuesIsMalformedWithinTheBoundOfOneSweep)
{
    const std::string value = "0.123456789,";  // 2,000,000 of them: 24 MB of text, 16 MB as doubles
    const std::string piece = Repeats(value);
    SweepReader reader(Format::Csv, 0);
    const test_support::Footprint footprint;
    const Tally tally = ReadRepeated(reader, "", piece, 2'000'000 * value.size(), "1\n5\n");
    EXPECT_LT(footprint.Peak(), kValuesBound + 2 * static_cast<std::int64_t>(kPiece));
    EXPECT_EQ(tally.malformed, 1);
    EXPECT_EQ(tally.problem, "more than 1000000 values");
    EXPECT_EQ(tally.sweeps, 1);
    EXPECT_EQ(tally.lastLine, 2);
}

TEST(Memory, AValueOfManyMegabytesIsMalformedWithinTheBoundOfOnePiece)
{
    const std::string piece(kPiece, '7');
    SweepReader reader(Format::Csv, 0);
    const test_support::Footprint footprint;
    const Tally tally = ReadRepeated(reader, "0\n", piece, 24 << 20, "\n5\n");
    EXPECT_LT(footprint.Peak(), 4 * static_cast<std::int64_t>(kPiece));
    EXPECT_EQ(tally.malformed, 1);
    EXPECT_EQ(tally.problem, "a value of more than 1000 characters");
    EXPECT_EQ(tally.sweeps, 2);
    EXPECT_EQ(tally.lastLine, 3);
}

TEST(Memory, ManyLinesAreReadInTheMemoryOfOne)
{
    std::string line;
    for (int i = 0; i < 100; ++i)
        line += std::to_string(i * 0.37) + (i < 99 ? "," : "\n");
    const std::string piece = Repeats(line);
    constexpr std::size_t kBytes = 40 << 20;
    SweepReader reader(Format::Csv, 0);
    const test_support::Footprint footprint;
    const Tally tally = ReadRepeated(reader, "", piece, kBytes, "");
    EXPECT_LT(footprint.Peak(), 256 << 10);
    EXPECT_EQ(tally.malformed, 0);
    EXPECT_GT(tally.sweeps, static_cast<int>(kBytes / line.size()) - 1);
    EXPECT_EQ(tally.values, static_cast<std::size_t>(tally.sweeps) * 100);
}

TEST(Memory, ManyRecordsAreReadInTheMemoryOfOne)
{
    const std::string piece(600 * 4 * 27, '\x3f');
    constexpr std::size_t kBytes = 40 << 20;
    SweepReader reader(Format::F32, 600);
    const test_support::Footprint footprint;
    const Tally tally = ReadRepeated(reader, "", piece, kBytes, "");
    EXPECT_LT(footprint.Peak(), 256 << 10);
    EXPECT_EQ(tally.malformed, 0);
    EXPECT_EQ(static_cast<std::size_t>(tally.sweeps), (kBytes + piece.size() - 1) / piece.size() * 27);
}

}  // namespace
