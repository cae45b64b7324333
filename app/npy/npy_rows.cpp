/*
 * Hands on a row as soon as the buffer holds all its bytes, and otherwise reads once more and
 * looks again. The end of the input is only noted when it is met, so rows already held go out
 * before a shortfall is reported.
 */
#include "app/npy/npy_rows.h"

#include <unistd.h>

namespace npy {

// The members are initialized in the order they are declared, so header_ is ready for the sizes
// taken from it. A row plus a piece of capacity keeps Fill's precondition, as Next fills only
// while less than a row is held.
NpyRows::NpyRows(OpenedNpy opened)
    : file_(std::move(opened.file)), header_(opened.header), rows_(header_.shape[0]),
      rowBytes_(static_cast<std::size_t>(header_.shape[1]) * ElementBytes(header_.type)),
      bodyBytes_(opened.bodyBytes), buffer_(rowBytes_ + ReadBuffer::kPiece, opened.bodyBytes),
      values_(static_cast<std::size_t>(header_.shape[1]))
{}

NpyRows::Step NpyRows::Next(bool wait)
{
    for (;;) {
        if (ended_ || row_ == rows_) {
            ended_ = true;
            return Step::End;
        }
        const std::span<const unsigned char> held = buffer_.Held();
        if (held.size() >= rowBytes_) {
            const std::size_t bytes = ElementBytes(header_.type);
            ConvertElements(header_.type, held.data(), bytes, values_.size(), values_.data());
            buffer_.Use(rowBytes_);
            ++row_;
            return Step::Sweep;
        }
        if (inputEnded_) {
            line_ = static_cast<std::int64_t>(row_ + 1);
            // With 3 rows of 8 bytes, one used and 5 bytes of the next held, 24 - 8 - 5 = 11 bytes
            // are missing and line_ is 2.
            problem_ = "the input ends " + std::to_string(bodyBytes_ - buffer_.Used() - held.size()) +
                       " bytes short of the array's " + std::to_string(rows_) + " rows";
            ended_ = true;
            return Step::Malformed;
        }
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

bool NpyRows::Restart()
{
    const auto start = static_cast<off_t>(header_.bytes);
    if (!file_->Regular() || ::lseek(file_->Descriptor(), start, SEEK_SET) != start)
        return false;
    buffer_.Reset();
    row_ = 0;
    inputEnded_ = ended_ = false;
    return true;
}

}  // namespace npy
