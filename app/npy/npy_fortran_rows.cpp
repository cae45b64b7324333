#include "app/npy/npy_fortran_rows.h"

#include <algorithm>

namespace npy {

NpyFortranRows::NpyFortranRows(OpenedNpy opened, std::unique_ptr<FileMap> map)
    : file_(std::move(opened.file)), header_(opened.header), map_(std::move(map)), rows_(header_.shape[0]),
      values_(static_cast<std::size_t>(header_.shape[1]))
{
    // Row r is whole when element (r, C - 1), at (C - 1) R + r, is.
    const std::uint64_t fileBytes = map_->Bytes().size();
    const std::uint64_t body = fileBytes > header_.bytes ? fileBytes - header_.bytes : 0;
    const std::uint64_t elements = body / ElementBytes(header_.type);
    const std::uint64_t before = (header_.shape[1] - 1) * rows_;
    wholeRows_ = elements > before ? std::min(elements - before, rows_) : 0;
    missing_ = opened.bodyBytes > body ? opened.bodyBytes - body : 0;
}

NpyFortranRows::Step NpyFortranRows::Next(bool /*wait*/)
{
    if (ended_ || row_ == rows_) {
        ended_ = true;
        return Step::End;
    }
    if (row_ == wholeRows_) {
        line_ = static_cast<std::int64_t>(row_ + 1);
        problem_ = "the input ends " + std::to_string(missing_) + " bytes short of the array's " +
                   std::to_string(rows_) + " rows";
        ended_ = true;
        return Step::Malformed;
    }
    const std::size_t bytes = ElementBytes(header_.type);
    ConvertElements(header_.type, map_->Bytes().data() + header_.bytes + row_ * bytes,
                    static_cast<std::size_t>(rows_) * bytes, values_.size(), values_.data());
    ++row_;
    if (row_ - released_ >= kReleaseRows)
        ReleaseRows(row_);
    return Step::Sweep;
}

void NpyFortranRows::ReleaseRows(std::uint64_t to)
{
    const std::size_t bytes = ElementBytes(header_.type);
    for (std::uint64_t c = 0; c < values_.size(); ++c) {
        const std::uint64_t column = header_.bytes + c * rows_ * bytes;
        map_->Release(static_cast<std::size_t>(column + released_ * bytes),
                      static_cast<std::size_t>(column + to * bytes));
    }
    released_ = to;
}

std::uint64_t NpyFortranRows::BytesRead() const
{
    return header_.bytes + row_ * values_.size() * ElementBytes(header_.type);
}

bool NpyFortranRows::Restart()
{
    row_ = 0;
    released_ = 0;
    ended_ = false;
    return true;
}

}  // namespace npy
