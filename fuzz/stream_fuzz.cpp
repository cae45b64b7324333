// Fuzz target for the stream readers: arbitrary bytes read as csv, f32 or s16
// instants with a chosen pick, fed whole and fed in pieces whose lengths the
// fuzzer chooses.
//
// Input: one byte for the format (its value % 3: csv, f32, s16); one byte for
// the channels of a binary instant (1 + its value % 16); one byte each for the
// drawn and the watched channel (their values % 8 for csv, % channels for
// binary); one byte n, then n % 16 bytes that are the lengths of the pieces in
// turn (0 .. 255, again from the first when they run out; an empty piece is
// never followed by another; none: single bytes); then the bytes read.
// Checked:
//   - the instants (values bit for bit) and malformed lines (numbers and
//     problems) are the same whole and in pieces, and again after Reset();
//   - End comes after Finish() only, and stays; after NeedInput everything fed
//     has been read; a block holds 1 .. kMaxInstants instants, as many watched
//     as drawn values, and one storage when the channels are one;
//   - csv: malformed line numbers rise and stay within the input's lines; a
//     problem is one line of printable text, never a control byte;
//   - binary: one instant per whole instant of the input, each value the
//     conversion of its bytes.

#include <bit>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "app/stream/binary_instant_reader.h"
#include "app/stream/csv_instant_reader.h"

namespace {

using stream::ReadEvent;

struct Seen {
    bool malformed;
    std::uint64_t watched;  // bits
    std::uint64_t drawn;
    std::int64_t line;
    std::string problem;

    bool operator==(const Seen&) const = default;
};

[[noreturn]] void Fail(const char* what, std::size_t index)
{
    std::fprintf(stderr, "stream reader: %s (item %zu)\n", what, index);
    std::abort();
}

void Check(bool condition, const char* what, std::size_t index)
{
    if (!condition)
        Fail(what, index);
}

template <class Reader>
std::vector<Seen> Read(Reader& reader, std::string_view bytes, std::span<const std::uint8_t> cuts,
                       bool oneChannel)
{
    std::vector<Seen> seen;
    const auto drain = [&](bool finished) {
        for (;;) {
            const ReadEvent event = reader.Next();
            if (event == ReadEvent::NeedInput) {
                Check(!finished, "NeedInput after Finish()", seen.size());
                return;
            }
            if (event == ReadEvent::End) {
                Check(finished, "End before Finish()", seen.size());
                return;
            }
            if (event == ReadEvent::Malformed) {
                seen.push_back({true, 0, 0, reader.Line(), reader.Problem()});
                continue;
            }
            const auto watched = reader.Watched();
            const auto drawn = reader.Drawn();
            Check(!watched.empty() && watched.size() <= stream::InstantBlock::kMaxInstants,
                  "a block's size out of range", seen.size());
            Check(watched.size() == drawn.size(), "watched and drawn differ in count", seen.size());
            Check(!oneChannel || watched.data() == drawn.data(), "one channel in two storages", seen.size());
            for (std::size_t i = 0; i < watched.size(); ++i)
                seen.push_back({false,
                                std::bit_cast<std::uint64_t>(watched[i]),
                                std::bit_cast<std::uint64_t>(drawn[i]),
                                0,
                                {}});
        }
    };
    std::size_t at = 0;
    std::size_t turn = 0;
    bool empty = false;
    while (at < bytes.size()) {
        std::size_t length = cuts.empty() ? bytes.size() : cuts[turn++ % cuts.size()];
        if (length == 0 && empty)
            length = 1;
        empty = length == 0;
        const std::string_view piece = bytes.substr(at, length);
        reader.Feed(piece);
        at += piece.size();
        drain(false);
        Check(reader.BytesRead() == at, "NeedInput before the piece was read", seen.size());
    }
    reader.Finish();
    drain(true);
    Check(reader.Next() == ReadEvent::End, "End not followed by End", seen.size());
    Check(reader.BytesRead() == bytes.size(), "not everything read", seen.size());
    return seen;
}

template <class Reader>
std::vector<Seen> ReadEveryWay(const Reader& fresh, std::string_view bytes,
                               std::span<const std::uint8_t> cuts, bool oneChannel)
{
    Reader reader = fresh;
    const std::vector<Seen> whole = Read(reader, bytes, {}, oneChannel);
    const std::uint8_t one = 1;
    Reader cutReader = fresh;
    if (Read(cutReader, bytes, cuts.empty() ? std::span<const std::uint8_t>(&one, 1) : cuts, oneChannel) !=
        whole)
        Fail("pieces yield other items than the whole", 0);
    reader.Reset();
    if (Read(reader, bytes, cuts, oneChannel) != whole)
        Fail("other items after Reset()", 0);
    return whole;
}

void CheckCsv(const std::vector<Seen>& seen, std::string_view bytes)
{
    std::int64_t lines = 1;
    for (const char c : bytes)
        lines += c == '\n' ? 1 : 0;
    std::int64_t previous = 0;
    for (std::size_t i = 0; i < seen.size(); ++i) {
        if (!seen[i].malformed)
            continue;
        Check(seen[i].line > previous && seen[i].line <= lines, "a malformed line's number", i);
        previous = seen[i].line;
        Check(!seen[i].problem.empty(), "a problem without words", i);
        for (const char c : seen[i].problem)
            Check(static_cast<unsigned char>(c) >= 0x20 && c != 0x7F, "a control byte in a problem", i);
    }
}

template <class Sample>
void CheckBinary(const std::vector<Seen>& seen, std::string_view bytes, std::size_t channels,
                 stream::ChannelPick pick)
{
    const std::size_t instantBytes = channels * Sample::kBytes;
    Check(seen.size() == bytes.size() / instantBytes, "not one item per whole instant", 0);
    const auto value = [&](std::size_t instant, std::size_t channel) {
        return Sample::Value(reinterpret_cast<const unsigned char*>(bytes.data()) + instant * instantBytes +
                             channel * Sample::kBytes);
    };
    for (std::size_t i = 0; i < seen.size(); ++i) {
        Check(!seen[i].malformed, "a binary item malformed", i);
        Check(seen[i].watched == std::bit_cast<std::uint64_t>(value(i, pick.watched)) &&
                  seen[i].drawn == std::bit_cast<std::uint64_t>(value(i, pick.drawn)),
              "a value not the conversion of its bytes", i);
    }
}

template <class Sample>
void FuzzBinary(std::size_t channels, stream::ChannelPick pick, std::string_view bytes,
                std::span<const std::uint8_t> cuts)
{
    const stream::BinaryInstantReader<Sample> fresh(channels, pick);
    CheckBinary<Sample>(ReadEveryWay(fresh, bytes, cuts, pick.drawn == pick.watched), bytes, channels, pick);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 5)
        return 0;
    const int format = data[0] % 3;
    const std::size_t channels = 1 + data[1] % 16;
    const std::size_t cutCount = std::min<std::size_t>(data[4] % 16, size - 5);
    const std::span<const std::uint8_t> cuts(data + 5, cutCount);
    const std::string_view bytes(reinterpret_cast<const char*>(data + 5 + cutCount), size - 5 - cutCount);

    if (format == 0) {
        const stream::ChannelPick pick{data[2] % 8U, data[3] % 8U};
        const stream::CsvInstantReader fresh(pick);
        CheckCsv(ReadEveryWay(fresh, bytes, cuts, pick.drawn == pick.watched), bytes);
        return 0;
    }
    const stream::ChannelPick pick{data[2] % channels, data[3] % channels};
    if (format == 1)
        FuzzBinary<stream::F32Sample>(channels, pick, bytes, cuts);
    else
        FuzzBinary<stream::S16Sample>(channels, pick, bytes, cuts);
    return 0;
}
