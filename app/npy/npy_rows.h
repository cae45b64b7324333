#pragma once
// The rows of a 2-D array in C order as sweeps, read in pieces from the file
// or pipe: row k (from 0) is sweep k, its C values as stored.
//
// A body that ends before the last row: the whole rows are sweeps, and then
// one Malformed event names the first row that is not whole and the bytes
// missing. Bytes after the last row are not read.
//
// Memory stays bounded whatever the array's size: one row and a piece.

#include <memory>
#include <string>
#include <vector>

#include "app/input/input_file.h"
#include "app/input/sweep_source.h"
#include "app/npy/npy_file.h"
#include "app/npy/read_buffer.h"

namespace npy {

class NpyRows final : public input::SweepSource {
public:
    // Precondition: `opened` holds a file standing at the body of a 2-D array.
    explicit NpyRows(OpenedNpy opened);

    // Cost: at most one read of ReadBuffer::kPiece bytes per call while waiting
    // for nothing, and O(C) for a row.
    Step Next(bool wait) override;

    std::span<const double> Values() const override { return values_; }
    std::int64_t Line() const override { return line_; }
    const std::string& Problem() const override { return problem_; }
    const char* PieceName() const override { return "row"; }
    const std::string& Name() const override { return file_->Name(); }
    const std::string& ReadError() const override { return file_->ReadError(); }
    int Descriptor() const override { return file_->Descriptor(); }
    std::uint64_t BytesRead() const override { return header_.bytes + buffer_.Used(); }
    std::optional<std::uint64_t> Size() const override { return file_->Size(); }
    // A regular file: back to its first row.
    bool Restart() override;

private:
    std::unique_ptr<input::InputFile> file_;
    NpyHeader header_;
    std::uint64_t rows_;
    std::size_t rowBytes_;
    std::uint64_t bodyBytes_;
    ReadBuffer buffer_;
    std::vector<double> values_;
    std::uint64_t row_ = 0;    // rows handed on
    bool inputEnded_ = false;  // the input gave all that it will
    bool ended_ = false;       // End is all that is left
    std::int64_t line_ = 0;
    std::string problem_;
};

}  // namespace npy
