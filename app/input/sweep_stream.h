#pragma once
// The sweeps of an input file, one event at a time: the reader fed from the
// file in pieces as it needs them.

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "app/input/input_file.h"
#include "app/input/sweep_reader.h"
#include "app/input/sweep_source.h"

namespace input {

class SweepStream final : public SweepSource {
public:
    // Reads `file` (which must outlive the stream) in `format`; `samples`
    // values per record for f32.
    SweepStream(InputFile& file, Format format, std::size_t samples);
    // The same, owning the file.
    SweepStream(std::unique_ptr<InputFile> file, Format format, std::size_t samples);

    using Step = SweepSource::Step;
    // The next event. Reads from the file when everything read so far has been
    // used; without `wait` it returns Quiet instead of waiting for data.
    // Cost: at most one read of kPiece bytes per call, and the parsing of what
    // was read up to the next event.
    Step Next(bool wait) override;

    std::span<const double> Values() const override { return reader_.Values(); }
    std::int64_t Line() const override { return reader_.Line(); }
    const std::string& Problem() const override { return reader_.Problem(); }
    const char* PieceName() const override { return format_ == Format::Csv ? "line" : "record"; }
    const std::string& Name() const override { return file_.Name(); }
    const std::string& ReadError() const override { return file_.ReadError(); }
    int Descriptor() const override { return file_.Descriptor(); }
    std::uint64_t BytesRead() const override { return reader_.BytesRead(); }
    std::optional<std::uint64_t> Size() const override { return file_.Size(); }
    const InputFile& File() const { return file_; }

    // Reads a regular file again from its start. False for a pipe.
    bool Restart() override;

    // Bytes asked of the file at a time.
    static constexpr std::size_t kPiece = 64 * 1024;

private:
    std::unique_ptr<InputFile> owned_;  // the file, when the stream owns it
    InputFile& file_;
    Format format_;
    SweepReader reader_;
    std::vector<char> piece_;
};

}  // namespace input
