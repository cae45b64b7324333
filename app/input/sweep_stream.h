#pragma once
// The sweeps of an input file, one event at a time: the reader fed from the
// file in pieces as it needs them.

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "app/input/input_file.h"
#include "app/input/sweep_reader.h"

namespace input {

class SweepStream {
public:
    // Reads `file` (which must outlive the stream) in `format`; `samples`
    // values per record for f32.
    SweepStream(InputFile& file, Format format, std::size_t samples);

    enum class Step {
        Sweep,      // Values() holds the next sweep
        Malformed,  // a line or record was skipped: Line(), Problem()
        Quiet,      // nothing more has arrived yet (only without waiting)
        End,        // the input has ended
        Failed,     // reading failed: File().ReadError()
    };
    // The next event. Reads from the file when everything read so far has been
    // used; without `wait` it returns Quiet instead of waiting for data.
    // Cost: at most one read of kPiece bytes per call, and the parsing of what
    // was read up to the next event.
    Step Next(bool wait);

    std::span<const double> Values() const { return reader_.Values(); }
    std::int64_t Line() const { return reader_.Line(); }
    const std::string& Problem() const { return reader_.Problem(); }
    std::uint64_t BytesRead() const { return reader_.BytesRead(); }
    const InputFile& File() const { return file_; }

    // Reads a regular file again from its start. False for a pipe.
    bool Restart();

    // Bytes asked of the file at a time.
    static constexpr std::size_t kPiece = 64 * 1024;

private:
    InputFile& file_;
    SweepReader reader_;
    std::vector<char> piece_;
};

}  // namespace input
