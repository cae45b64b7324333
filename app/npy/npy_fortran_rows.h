#pragma once
// The rows of a 2-D array in Fortran order as sweeps, read from the regular
// file in blocks of B rows (ColumnBlock) and handed on one by one.
//
// A file shorter than its array, when it is opened or cut while it is read
// (another program truncating or rewriting it): the rows whose values all
// came are sweeps, and then one Malformed event names the first row that is
// not whole and the bytes missing, as for a body cut short in C order.
//
// Memory stays bounded whatever R and C: one block and one row of values.

#include <memory>
#include <string>
#include <vector>

#include "app/input/input_file.h"
#include "app/input/sweep_source.h"
#include "app/npy/column_block.h"
#include "app/npy/npy_file.h"

namespace npy {

class NpyFortranRows final : public input::SweepSource {
public:
    // Precondition: `opened` holds a regular file of a 2-D array of at least
    // one row and one column. `roomBytes`: that of a block (ColumnBlock).
    explicit NpyFortranRows(OpenedNpy opened, std::size_t roomBytes = ColumnBlock::kRoomBytes);

    // Cost: O(C) for a row, and C preads of a block's run every B rows.
    Step Next(bool wait) override;

    std::span<const double> Values() const override { return values_; }
    std::int64_t Line() const override { return line_; }
    const std::string& Problem() const override { return problem_; }
    const char* PieceName() const override { return "row"; }
    const std::string& Name() const override { return file_->Name(); }
    const std::string& ReadError() const override { return block_.Error(); }
    int Descriptor() const override { return file_->Descriptor(); }
    // The header and the bytes of the rows handed on.
    std::uint64_t BytesRead() const override;
    // B: rows read at a time.
    std::uint64_t BlockRows() const { return block_.BlockRows(); }
    std::optional<std::uint64_t> Size() const override { return file_->Size(); }
    bool Restart() override;

private:
    std::unique_ptr<input::InputFile> file_;
    NpyHeader header_;
    std::uint64_t rows_;
    std::uint64_t bodyBytes_;
    ColumnBlock block_;
    std::vector<double> values_;
    std::uint64_t row_ = 0;         // rows handed on
    std::uint64_t blockFirst_ = 0;  // the block's first row
    std::uint64_t blockWhole_ = 0;  // rows of the block that came whole
    bool cut_ = false;              // the block is the last the file holds
    bool ended_ = false;            // End is all that is left
    std::int64_t line_ = 0;
    std::string problem_;
};

}  // namespace npy
