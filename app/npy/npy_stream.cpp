/*
 * Converts whatever whole elements the buffer holds into one block, and reads only when there is
 * none. The bytes of an element cut by a read stay in the buffer until the next read completes it.
 */
#include "app/npy/npy_stream.h"

#include <algorithm>
#include <unistd.h>

namespace npy {

// Next fills only when less than one element is held, so two pieces leave the room that Fill
// requires.
NpyStream::NpyStream(OpenedNpy opened)
    : file_(std::move(opened.file)), header_(opened.header), buffer_(2 * ReadBuffer::kPiece, opened.bodyBytes)
{
    // No block is larger than this, so the resize in Next never reallocates.
    values_.reserve(stream::InstantBlock::kMaxInstants);
}

NpyStream::Step NpyStream::Next(bool wait)
{
    const std::size_t bytes = ElementBytes(header_.type);
    bool readOnce = false;
    for (;;) {
        const std::span<const unsigned char> held = buffer_.Held();
        const std::size_t count = std::min(held.size() / bytes, stream::InstantBlock::kMaxInstants);
        if (count > 0) {
            values_.resize(count);
            ConvertElements(header_.type, held.data(), bytes, count, values_.data());
            buffer_.Use(count * bytes);
            return Step::Instants;
        }
        if (inputEnded_)
            return Step::End;
        // One read per call: a read ahead of what is wanted would wait or cost.
        if (readOnce && !wait)
            return Step::Quiet;
        // A read may bring less than an element, say 3 bytes of an '<f8'. Without `wait` the next
        // pass then returns Quiet; with it, reading goes on.
        readOnce = true;
        switch (buffer_.Fill(*file_, wait)) {
        case input::InputFile::Status::Data:
            break;
        case input::InputFile::Status::End:
            inputEnded_ = true;
            break;
        case input::InputFile::Status::Quiet:
            if (!wait)
                return Step::Quiet;
            break;  // standard input left non-blocking: poll again
        case input::InputFile::Status::Failed:
            return Step::Failed;
        }
    }
}

bool NpyStream::Restart()
{
    const auto start = static_cast<off_t>(header_.bytes);
    if (!file_->Regular() || ::lseek(file_->Descriptor(), start, SEEK_SET) != start)
        return false;
    buffer_.Reset();
    inputEnded_ = false;
    return true;
}

}  // namespace npy
