#pragma once
// A 1-D array as a stream of one channel, read in pieces from the file or
// pipe: element k is instant k, its value as stored. The one channel is both
// the watched and the drawn one. A body that ends early ends the stream there
// (a rest short of a whole element is dropped); bytes after the last element
// are not read.
//
// Memory stays bounded whatever the array's length: a piece and one block.

#include <memory>
#include <string>
#include <vector>

#include "app/input/input_file.h"
#include "app/npy/npy_file.h"
#include "app/npy/read_buffer.h"
#include "app/stream/instant_block.h"
#include "app/stream/instant_source.h"

namespace npy {

class NpyStream final : public stream::InstantSource {
public:
    // Precondition: `opened` holds a file standing at the body of a 1-D array.
    explicit NpyStream(OpenedNpy opened);

    // Cost: at most one read of ReadBuffer::kPiece bytes per call, and O(n)
    // for a block of n instants.
    Step Next(bool wait) override;

    std::span<const double> Watched() const override { return values_; }
    std::span<const double> Drawn() const override { return values_; }
    // Nothing is malformed: 0 and "".
    std::int64_t Line() const override { return 0; }
    const std::string& Problem() const override { return problem_; }
    const std::string& ReadError() const override { return file_->ReadError(); }
    const std::string& Name() const override { return file_->Name(); }
    int Descriptor() const override { return file_->Descriptor(); }
    std::uint64_t BytesRead() const override { return header_.bytes + buffer_.Used(); }
    std::optional<std::uint64_t> Size() const override { return file_->Size(); }
    bool Restart() override;

private:
    std::unique_ptr<input::InputFile> file_;
    NpyHeader header_;
    ReadBuffer buffer_;
    std::vector<double> values_;
    bool inputEnded_ = false;
    std::string problem_;
};

}  // namespace npy
