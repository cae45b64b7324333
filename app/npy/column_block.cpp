/*
 * Loads a window of rows from a column-ordered file and hands the rows out converted. Read fills
 * the buffer one column run after another and records how many rows are complete; ConvertRow then
 * gathers one row from that buffer, so it depends on the latest Read. A short run ends the Read
 * early, with the place where the body stops.
 */
#include "app/npy/column_block.h"

#include <cerrno>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>

namespace npy {

ColumnBlock::ColumnBlock(int fd, const NpyHeader& header, std::size_t roomBytes)
    : fd_(fd), type_(header.type), bodyStart_(header.bytes), rows_(header.shape[0]),
      columns_(static_cast<std::size_t>(header.shape[1])), elementBytes_(ElementBytes(header.type)),
      blockRows_(std::clamp<std::uint64_t>(roomBytes / (columns_ * elementBytes_), 1, rows_)),
      bytes_(static_cast<std::size_t>(blockRows_) * columns_ * elementBytes_)
{}

std::int64_t ColumnBlock::ReadRun(unsigned char* to, std::size_t want, std::uint64_t offset) const
{
    // pread may return less than asked or be interrupted by a signal, so the loop goes on until
    // the run is full or a read of 0 marks the file's end.
    std::size_t got = 0;
    while (got < want) {
        const ssize_t n = ::pread(fd_, to + got, want - got, static_cast<off_t>(offset + got));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return -1;
        if (n == 0)
            break;
        got += static_cast<std::size_t>(n);
    }
    return static_cast<std::int64_t>(got);
}

ColumnBlock::Status ColumnBlock::Read(std::uint64_t first)
{
    // With 1000 rows, 3 columns of 4 bytes and a room of 4800 bytes, a block has 400 rows;
    // Read(800) then wants 200 rows, 800 bytes per run, and column 2 starts at body byte (2 * 1000
    // + 800) * 4 = 11200.
    const std::uint64_t count = std::min(blockRows_, rows_ - first);
    const std::size_t want = static_cast<std::size_t>(count) * elementBytes_;
    // The stride stays that of a full block even when fewer rows are read, because ConvertRow
    // steps by it.
    const std::size_t stride = static_cast<std::size_t>(blockRows_) * elementBytes_;
    wholeRows_ = 0;
    for (std::size_t c = 0; c < columns_; ++c) {
        // The run's place in the body: (c R + first) s.
        const std::uint64_t at = (c * rows_ + first) * elementBytes_;
        const std::int64_t got = ReadRun(bytes_.data() + c * stride, want, bodyStart_ + at);
        if (got < 0) {
            error_ = std::strerror(errno);
            return Status::Failed;
        }
        if (static_cast<std::size_t>(got) == want)
            continue;
        // The file ends within this run, and every later run lies past its end:
        // only a short run of the last column leaves rows whole.
        if (got > 0) {
            bodyEnd_ = at + static_cast<std::uint64_t>(got);
        } else {
            // It ends at `at` or before: its size says where.
            struct stat status {};
            const std::uint64_t size =
                ::fstat(fd_, &status) == 0 ? static_cast<std::uint64_t>(status.st_size) : bodyStart_;
            // Capped at `at`, since the file may have grown after the read came back empty.
            bodyEnd_ = std::min(at, size > bodyStart_ ? size - bodyStart_ : 0);
        }
        if (c + 1 == columns_)
            wholeRows_ = static_cast<std::uint64_t>(got) / elementBytes_;
        return Status::Cut;
    }
    wholeRows_ = count;
    return Status::Whole;
}

void ColumnBlock::ConvertRow(std::uint64_t k, double* to) const
{
    ConvertElements(type_, bytes_.data() + k * elementBytes_,
                    static_cast<std::size_t>(blockRows_) * elementBytes_, columns_, to);
}

}  // namespace npy
