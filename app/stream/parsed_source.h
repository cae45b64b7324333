#pragma once
// A stream read from a file or pipe by a reader fed with its bytes: the
// InstantSource of csv, f32 and s16 input. `Reader` is one of
// CsvInstantReader, BinaryInstantReader<F32Sample>, BinaryInstantReader<S16Sample>.

#include <memory>
#include <vector>

#include "app/input/input_file.h"
#include "app/stream/instant_source.h"

namespace stream {

template <class Reader>
class ParsedSource final : public InstantSource {
public:
    // Precondition: `file` opened without error.
    ParsedSource(std::unique_ptr<input::InputFile> file, Reader reader);

    // Cost: at most one read of kPiece bytes, and the reading of what was read
    // up to the next event.
    Step Next(bool wait) override;

    std::span<const double> Watched() const override { return reader_.Watched(); }
    std::span<const double> Drawn() const override { return reader_.Drawn(); }
    std::int64_t Line() const override { return reader_.Line(); }
    const std::string& Problem() const override { return reader_.Problem(); }
    const std::string& ReadError() const override { return file_->ReadError(); }
    const std::string& Name() const override { return file_->Name(); }
    int Descriptor() const override { return file_->Descriptor(); }
    std::uint64_t BytesRead() const override { return reader_.BytesRead(); }
    std::optional<std::uint64_t> Size() const override { return file_->Size(); }
    bool Restart() override;

    // Bytes asked of the file at a time.
    static constexpr std::size_t kPiece = 64 * 1024;

private:
    std::unique_ptr<input::InputFile> file_;
    Reader reader_;
    std::vector<char> piece_;
};

}  // namespace stream
