/*
 * Yields the rows of a column-ordered array as sweeps in row order, loading a new block whenever
 * the current one is used up. If the file is cut short, the complete rows come first, then one
 * Malformed event, then End.
 */
#include "app/npy/npy_fortran_rows.h"

namespace npy {

NpyFortranRows::NpyFortranRows(OpenedNpy opened, std::size_t roomBytes)
    : file_(std::move(opened.file)), header_(opened.header), rows_(header_.shape[0]),
      bodyBytes_(opened.bodyBytes), block_(file_->Descriptor(), header_, roomBytes),
      values_(static_cast<std::size_t>(header_.shape[1]))
{}

NpyFortranRows::Step NpyFortranRows::Next(bool /*wait*/)
{
    if (ended_ || row_ == rows_) {
        ended_ = true;
        return Step::End;
    }
    // At the start all three are 0, so the first call loads a block too.
    if (row_ == blockFirst_ + blockWhole_) {
        if (!cut_) {
            blockFirst_ = row_;
            switch (block_.Read(row_)) {
            case ColumnBlock::Status::Whole:
                break;
            case ColumnBlock::Status::Cut:
                cut_ = true;
                break;
            case ColumnBlock::Status::Failed:
                // With no rows in the block, a further call tries the same read again.
                blockWhole_ = 0;
                return Step::Failed;
            }
            blockWhole_ = block_.WholeRows();
        }
        if (cut_ && row_ == blockFirst_ + blockWhole_) {
            line_ = static_cast<std::int64_t>(row_ + 1);
            problem_ = "the input ends " + std::to_string(bodyBytes_ - block_.BodyEnd()) +
                       " bytes short of the array's " + std::to_string(rows_) + " rows";
            ended_ = true;
            return Step::Malformed;
        }
    }
    block_.ConvertRow(row_ - blockFirst_, values_.data());
    ++row_;
    return Step::Sweep;
}

std::uint64_t NpyFortranRows::BytesRead() const
{
    // Counts the rows handed out, not the bytes loaded ahead in the block.
    return header_.bytes + row_ * values_.size() * ElementBytes(header_.type);
}

bool NpyFortranRows::Restart()
{
    // Zeroing the block's extent makes the next call read the file afresh instead of reusing
    // loaded rows.
    row_ = blockFirst_ = blockWhole_ = 0;
    cut_ = ended_ = false;
    return true;
}

}  // namespace npy
