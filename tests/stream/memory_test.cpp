// The readers' memory stays bounded whatever the input: a csv line of many
// megabytes is skipped as malformed, and binary instants of very many channels
// are read, while the bytes allocated stay under a bound far below what keeping
// the line or the instant would take.
//
// The executable's operator new and delete count the bytes allocated and not
// yet freed, and their highest mark (support/allocation_count.h).

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <string>

#include "support/allocation_count.h"
#include "app/stream/binary_instant_reader.h"
#include "app/stream/csv_instant_reader.h"

namespace {

using stream::ReadEvent;

constexpr std::size_t kPiece = 64 * 1024;
// One line kept, growing by doubling, the piece, and two blocks of doubles.
constexpr std::int64_t kBound = 2 * stream::CsvInstantReader::kMaxLineBytes + 2 * kPiece +
                                4 * stream::InstantBlock::kMaxInstants * sizeof(double);

// Feeds `head`, `piece` until `bytes` bytes, then `tail`; counts instants and malformed lines.
template <class Reader>
std::pair<std::size_t, std::size_t> ReadRepeated(Reader& reader, const std::string& head,
                                                 const std::string& piece, std::size_t bytes,
                                                 const std::string& tail)
{
    std::size_t instants = 0;
    std::size_t malformed = 0;
    const auto drain = [&] {
        for (ReadEvent e = reader.Next(); e != ReadEvent::NeedInput && e != ReadEvent::End;
             e = reader.Next()) {
            if (e == ReadEvent::Instants)
                instants += reader.Watched().size();
            else
                ++malformed;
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
    return {instants, malformed};
}

TEST(StreamMemory, ALineOfManyMegabytesIsSkippedWithinTheBound)
{
    const std::string piece(kPiece, '7');
    stream::CsvInstantReader reader({0, 0});
    const test_support::Footprint footprint;
    const auto [instants, malformed] = ReadRepeated(reader, "1\n", piece, 64 << 20, "\n2\n");
    EXPECT_LT(footprint.Peak(), kBound);
    EXPECT_EQ(instants, 2U);
    EXPECT_EQ(malformed, 1U);
}

TEST(StreamMemory, InstantsOfManyChannelsAreReadWithinTheBound)
{
    constexpr std::size_t kChannels = std::size_t{16} << 20;  // 32 MiB an instant
    const std::string piece(kPiece, '\x01');
    stream::BinaryInstantReader<stream::S16Sample> reader(kChannels, {kChannels - 1, 5});
    const test_support::Footprint footprint;
    const auto [instants, malformed] = ReadRepeated(reader, "", piece, 2 * kChannels * 2 + kPiece, "");
    EXPECT_LT(footprint.Peak(), kBound);
    EXPECT_EQ(instants, 2U);
    EXPECT_EQ(malformed, 0U);
}

}  // namespace
