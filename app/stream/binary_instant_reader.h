#pragma once
// Reading a stream of instants from binary samples, in pieces as they arrive:
// `channels` little-endian samples per instant, interleaved, no header. The
// sample type is a parameter:
//   F32Sample: IEEE-754 single precision, widened to double;
//   S16Sample: signed 16-bit integers, raw / 32768.
// Both conversions are exact. A last instant with fewer bytes than its
// channels need is dropped without a word.
//
// Instants come in blocks of at most InstantBlock::kMaxInstants; a block is
// handed over when it is full and when the bytes fed are used up.
//
// Memory stays bounded whatever `channels` is: the piece last fed, one block,
// and the bytes of the two picked samples of an instant that a piece cuts.
// Cost: linear in the bytes fed.

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "app/stream/instant_block.h"
#include "app/stream/instant_source.h"
#include "app/stream/read_event.h"

namespace stream {

struct F32Sample {
    static constexpr std::size_t kBytes = 4;
    static double Value(const unsigned char* bytes)
    {
        const std::uint32_t bits = std::uint32_t{bytes[0]} | std::uint32_t{bytes[1]} << 8 |
                                   std::uint32_t{bytes[2]} << 16 | std::uint32_t{bytes[3]} << 24;
        return std::bit_cast<float>(bits);
    }
};

struct S16Sample {
    static constexpr std::size_t kBytes = 2;
    static double Value(const unsigned char* bytes)
    {
        const auto raw = static_cast<std::int16_t>(std::uint16_t{bytes[0]} | std::uint16_t{bytes[1]} << 8);
        return raw / 32768.0;
    }
};

template <class Sample>
class BinaryInstantReader {
public:
    // Most channels of an instant.
    static constexpr std::size_t kMaxChannels = std::size_t{1} << 32;

    // Precondition: 1 <= channels <= kMaxChannels, pick.FieldsNeeded() <= channels.
    BinaryInstantReader(std::size_t channels, ChannelPick pick);

    // Hands over the next bytes of the input. Precondition: the last Next()
    // returned NeedInput. The bytes are copied.
    void Feed(std::span<const char> bytes);
    // The input has ended.
    void Finish();

    // Reads on from where it stood. Never Malformed.
    ReadEvent Next();

    // After Instants: the block's values; valid until the next call.
    std::span<const double> Watched() const { return block_.Watched(); }
    std::span<const double> Drawn() const { return block_.Drawn(); }
    // Nothing is malformed: 0 and "".
    std::int64_t Line() const { return 0; }
    const std::string& Problem() const { return problem_; }

    // Bytes read so far (fed and consumed).
    std::uint64_t BytesRead() const { return readBefore_ + at_; }

    // Forgets everything, as when the reader was made.
    void Reset();

private:
    // Copies the bytes of [offset_, offset_ + count) that fall in a picked sample.
    void Keep(const unsigned char* bytes, std::size_t count);

    std::size_t channels_;
    ChannelPick pick_;
    std::size_t instantBytes_;
    InstantBlock block_;

    std::vector<char> piece_;
    std::size_t at_ = 0;
    std::uint64_t readBefore_ = 0;
    bool finished_ = false;
    bool blockShown_ = false;

    // The instant that a piece cut: bytes of it read, and its picked samples' bytes.
    std::size_t offset_ = 0;
    std::array<unsigned char, Sample::kBytes> watched_{};
    std::array<unsigned char, Sample::kBytes> drawn_{};
    std::string problem_;
};

extern template class BinaryInstantReader<F32Sample>;
extern template class BinaryInstantReader<S16Sample>;

}  // namespace stream
