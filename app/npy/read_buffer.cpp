/*
 * Keeps the held bytes between begin_ and end_ of one vector, while read_ counts what the input
 * gave since the start or the last Reset.
 */
#include "app/npy/read_buffer.h"

#include <algorithm>
#include <cassert>
#include <cstring>

namespace npy {

ReadBuffer::ReadBuffer(std::size_t capacity, std::uint64_t total)
    : bytes_(std::max(capacity, kPiece)), total_(total)
{}

input::InputFile::Status ReadBuffer::Fill(input::InputFile& file, bool wait)
{
    assert(end_ - begin_ + kPiece <= bytes_.size());
    if (read_ == total_)
        return input::InputFile::Status::End;
    // This overwrites the front of the buffer, so a span from Held() must not be used after Fill.
    if (bytes_.size() - end_ < kPiece) {
        std::memmove(bytes_.data(), bytes_.data() + begin_, end_ - begin_);
        end_ -= begin_;
        begin_ = 0;
    }
    // Capped by what is left of `total`, so bytes after the body stay unread.
    const std::size_t room = static_cast<std::size_t>(
        std::min<std::uint64_t>(std::min(bytes_.size() - end_, kPiece), total_ - read_));
    std::size_t got = 0;
    const input::InputFile::Status status =
        file.Read(std::span<char>(reinterpret_cast<char*>(bytes_.data() + end_), room), got, wait);
    end_ += got;
    read_ += got;
    return status;
}

void ReadBuffer::Reset()
{
    begin_ = end_ = 0;
    read_ = 0;
}

}  // namespace npy
