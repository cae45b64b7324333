#pragma once
// The rows of a 2-D array in Fortran order as sweeps, read through a map of
// the regular file: element (r, c) lies at the body's byte (c R + r) s for R
// rows and elements of s bytes, so row k gathers C values R s bytes apart.
//
// A file shorter than its array: the rows whose last element is in the file
// are sweeps (in Fortran order, the first ones), and then one Malformed event
// names the first row that is not whole and the bytes missing.
//
// Memory stays flat however many rows: the pages behind the rows handed on
// are released every kReleaseRows rows.

#include <memory>
#include <string>
#include <vector>

#include "app/input/input_file.h"
#include "app/input/sweep_source.h"
#include "app/npy/file_map.h"
#include "app/npy/npy_file.h"

namespace npy {

class NpyFortranRows final : public input::SweepSource {
public:
    // Rows handed on between releases of the pages behind them.
    static constexpr std::uint64_t kReleaseRows = 4096;

    // Precondition: `opened` holds a regular file of a 2-D array, mapped
    // whole by `map` without error.
    NpyFortranRows(OpenedNpy opened, std::unique_ptr<FileMap> map);

    // Cost: O(C) for a row (C pages touched), and O(C) calls to release
    // pages every kReleaseRows rows.
    Step Next(bool wait) override;

    std::span<const double> Values() const override { return values_; }
    std::int64_t Line() const override { return line_; }
    const std::string& Problem() const override { return problem_; }
    const char* PieceName() const override { return "row"; }
    const std::string& Name() const override { return file_->Name(); }
    const std::string& ReadError() const override { return file_->ReadError(); }
    int Descriptor() const override { return file_->Descriptor(); }
    // The header and the bytes of the rows handed on.
    std::uint64_t BytesRead() const override;
    std::optional<std::uint64_t> Size() const override { return file_->Size(); }
    bool Restart() override;

private:
    void ReleaseRows(std::uint64_t to);

    std::unique_ptr<input::InputFile> file_;
    NpyHeader header_;
    std::unique_ptr<FileMap> map_;
    std::uint64_t rows_;
    std::uint64_t wholeRows_;  // rows whose every element is in the file
    std::uint64_t missing_;    // bytes of the body that the file lacks
    std::vector<double> values_;
    std::uint64_t row_ = 0;
    std::uint64_t released_ = 0;  // the pages of rows before this one are released
    bool ended_ = false;
    std::int64_t line_ = 0;
    std::string problem_;
};

}  // namespace npy
