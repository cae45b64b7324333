#pragma once
// Reading a whole input through a reader fed with bytes (CsvInstantReader,
// BinaryInstantReader), in pieces cut where a test says, and the instants and
// malformed lines that it yields in order, whatever blocks they came in.

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cstdint>
#include <ostream>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "app/stream/instant_block.h"
#include "app/stream/read_event.h"

namespace stream_test {

using stream::ReadEvent;

// One instant, or one malformed line.
struct Item {
    bool malformed = false;
    double watched = 0;  // an instant
    double drawn = 0;
    std::int64_t line = 0;  // a malformed line
    std::string problem;
};

inline Item Instant(double watched, double drawn)
{
    return {false, watched, drawn, 0, {}};
}

inline Item Instant(double both)
{
    return Instant(both, both);
}

inline Item Bad(std::int64_t line, std::string problem)
{
    return {true, 0, 0, line, std::move(problem)};
}

// Values alike bit for bit: -0 differs from 0, and a NaN equals only its own pattern.
inline bool SameBits(double a, double b)
{
    return std::bit_cast<std::uint64_t>(a) == std::bit_cast<std::uint64_t>(b);
}

inline bool operator==(const Item& a, const Item& b)
{
    return a.malformed == b.malformed && SameBits(a.watched, b.watched) && SameBits(a.drawn, b.drawn) &&
           a.line == b.line && a.problem == b.problem;
}

inline void PrintTo(const Item& item, std::ostream* out)
{
    if (item.malformed)
        *out << "line " << item.line << ": " << item.problem;
    else
        *out << "(" << item.watched << ", " << item.drawn << ")";
}

// Reads events until the reader needs input or has ended; appends the items.
// Returns true at End.
template <class Reader>
bool Drain(Reader& reader, std::vector<Item>& items, bool finished)
{
    for (;;) {
        switch (reader.Next()) {
        case ReadEvent::NeedInput:
            EXPECT_FALSE(finished) << "NeedInput after Finish()";
            return false;
        case ReadEvent::End:
            EXPECT_TRUE(finished) << "End before Finish()";
            return true;
        case ReadEvent::Malformed:
            items.push_back(Bad(reader.Line(), reader.Problem()));
            break;
        case ReadEvent::Instants: {
            const auto watched = reader.Watched();
            const auto drawn = reader.Drawn();
            EXPECT_EQ(watched.size(), drawn.size());
            EXPECT_GE(watched.size(), 1U);
            EXPECT_LE(watched.size(), stream::InstantBlock::kMaxInstants);
            for (std::size_t i = 0; i < std::min(watched.size(), drawn.size()); ++i)
                items.push_back(Instant(watched[i], drawn[i]));
            break;
        }
        }
    }
}

// The items of `input` fed in pieces that end at `cuts` (ascending offsets; empty
// pieces allowed), then finished. Checks that End stays End.
template <class Reader>
std::vector<Item> ReadCut(Reader reader, std::string_view input, const std::vector<std::size_t>& cuts)
{
    std::vector<Item> items;
    std::size_t from = 0;
    for (const std::size_t cut : cuts) {
        reader.Feed(input.substr(from, cut - from));
        from = cut;
        Drain(reader, items, false);
        EXPECT_EQ(reader.BytesRead(), from) << "NeedInput before everything fed was read";
    }
    reader.Feed(input.substr(from));
    Drain(reader, items, false);
    reader.Finish();
    EXPECT_TRUE(Drain(reader, items, true));
    EXPECT_EQ(reader.Next(), ReadEvent::End) << "End is followed by End";
    EXPECT_EQ(reader.BytesRead(), input.size());
    return items;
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

// The items of `input` read whole, after checking that pieces of every size
// 1 .. maxSize, `randomSplits` sets of random cuts, and a Reset() reader yield the same.
template <class Reader>
std::vector<Item> ReadWhateverTheCuts(const Reader& fresh, std::string_view input, std::size_t maxSize,
                                      int randomSplits, std::uint32_t seed)
{
    const std::vector<Item> whole = ReadCut(fresh, input, {});
    for (std::size_t size = 1; size <= maxSize; ++size)
        EXPECT_EQ(ReadCut(fresh, input, EverySize(input.size(), size)), whole)
            << "pieces of " << size << " bytes";
    std::mt19937 rng(seed);
    for (int split = 0; split < randomSplits; ++split) {
        const std::size_t count = std::uniform_int_distribution<std::size_t>(1, 12)(rng);
        EXPECT_EQ(ReadCut(fresh, input, RandomCuts(input.size(), count, rng)), whole)
            << "random split " << split;
    }
    Reader used = fresh;
    used.Feed(input);
    while (used.Next() != ReadEvent::NeedInput) {
    }
    used.Reset();
    EXPECT_EQ(ReadCut(used, input, {}), whole) << "after Reset()";
    return whole;
}

}  // namespace stream_test
