/*
 * Cuts a byte stream into instants and collects the two picked samples of each in a block. Feed()
 * hands in a piece and Next() is then called until it returns NeedInput; Finish() turns that last
 * answer into End. Whole instants are converted straight from the piece, while one that straddles
 * pieces is gathered byte by byte in Keep(), with offset_ telling how much of it has been read.
 */
#include "app/stream/binary_instant_reader.h"

#include <algorithm>
#include <cassert>

namespace stream {

template <class Sample>
BinaryInstantReader<Sample>::BinaryInstantReader(std::size_t channels, ChannelPick pick)
    : channels_(channels), pick_(pick), instantBytes_(channels * Sample::kBytes),
      block_(pick.drawn == pick.watched)
{
    assert(channels >= 1 && channels <= kMaxChannels && pick.FieldsNeeded() <= channels);
}

template <class Sample>
void BinaryInstantReader<Sample>::Feed(std::span<const char> bytes)
{
    // Adding the old piece's full size is right only because Next() has used it up before asking
    // for more. After a piece of 10 bytes and 4 bytes of the next, BytesRead() gives 10 + 4 = 14.
    readBefore_ += piece_.size();
    piece_.assign(bytes.begin(), bytes.end());
    at_ = 0;
}

template <class Sample>
void BinaryInstantReader<Sample>::Finish()
{
    finished_ = true;
}

template <class Sample>
void BinaryInstantReader<Sample>::Reset()
{
    *this = BinaryInstantReader(channels_, pick_);
}

template <class Sample>
void BinaryInstantReader<Sample>::Keep(const unsigned char* bytes, std::size_t count)
{
    // Copies the overlap of the sample's bytes with the arriving ones, both counted from the start
    // of the instant. For 2-byte samples, channel 1 covers bytes 2 to 3: a first part of 3 bytes
    // supplies sample[0], and the remaining byte, at offset_ 3, supplies sample[1]. Without an
    // overlap from is not below to, and nothing is copied.
    const auto copy = [&](std::size_t channel, std::array<unsigned char, Sample::kBytes>& sample) {
        const std::size_t first = channel * Sample::kBytes;
        const std::size_t from = std::max(first, offset_);
        const std::size_t to = std::min(first + Sample::kBytes, offset_ + count);
        if (from < to)
            std::copy(bytes + (from - offset_), bytes + (to - offset_), sample.begin() + (from - first));
    };
    copy(pick_.watched, watched_);
    copy(pick_.drawn, drawn_);
}

template <class Sample>
ReadEvent BinaryInstantReader<Sample>::Next()
{
    // Cleared only now, not when it was returned, so the caller's spans stayed valid in between.
    if (blockShown_) {
        block_.Clear();
        blockShown_ = false;
    }
    const auto* const begin = reinterpret_cast<const unsigned char*>(piece_.data());
    const auto* const end = begin + piece_.size();
    const auto* p = begin + at_;
    const std::size_t watchedAt = pick_.watched * Sample::kBytes;
    const std::size_t drawnAt = pick_.drawn * Sample::kBytes;
    while (p != end && !block_.Full()) {
        const auto left = static_cast<std::size_t>(end - p);
        // Only at an instant's start: with offset_ above 0 the next bytes still belong to the cut
        // one. For 4-byte instants, 11 bytes give a run of 2 if the block has room, and 3 bytes go
        // to Keep().
        if (offset_ == 0 && left >= instantBytes_) {
            // Whole instants: converted in one run.
            const std::size_t count = std::min(left / instantBytes_, block_.Room());
            const std::size_t stride = instantBytes_;
            block_.AddRun(
                count, [&](std::size_t k) { return Sample::Value(p + k * stride + watchedAt); },
                [&](std::size_t k) { return Sample::Value(p + k * stride + drawnAt); });
            p += count * instantBytes_;
            continue;
        }
        const std::size_t count = std::min(left, instantBytes_ - offset_);
        Keep(p, count);
        offset_ += count;
        p += count;
        if (offset_ == instantBytes_) {
            block_.Add(Sample::Value(watched_.data()), Sample::Value(drawn_.data()));
            offset_ = 0;
        }
    }
    at_ = static_cast<std::size_t>(p - begin);
    // A partly filled block is handed over before more input is asked for, so instants that have
    // arrived do not wait for later bytes.
    if (!block_.Empty()) {
        blockShown_ = true;
        return ReadEvent::Instants;
    }
    return finished_ ? ReadEvent::End : ReadEvent::NeedInput;
}

// The member templates are defined in this source, so another sample type needs its own
// instantiation here.
template class BinaryInstantReader<F32Sample>;
template class BinaryInstantReader<S16Sample>;

}  // namespace stream
