#pragma once
// Where the sweeps of the user's input come from, one event at a time: the
// lines or records of a file read as sweeps, or a continuous stream cut into
// sweeps. The window and --render draw from this and from nothing else.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>

namespace input {

class SweepSource {
public:
    virtual ~SweepSource() = default;

    enum class Step {
        Sweep,      // Values() holds the next sweep
        Malformed,  // a line or record was skipped: Line(), Problem()
        Quiet,      // nothing more has arrived yet (only without waiting)
        End,        // the input has ended: nothing more will come
        Held,       // a single sweep has been drawn: nothing more until Rearm()
        Failed,     // reading failed: ReadError()
    };
    // The next event; without `wait` returns Quiet instead of waiting for data.
    virtual Step Next(bool wait) = 0;

    // After Sweep: its values, at least one; valid until the next call.
    virtual std::span<const double> Values() const = 0;
    // After Sweep: how many samples of the input the sweep spans (column j
    // shows position j (n - 1) / 599 of them).
    virtual std::size_t SweepLength() const { return Values().size(); }
    // After Malformed: the line's or record's number, and what is wrong.
    virtual std::int64_t Line() const = 0;
    virtual const std::string& Problem() const = 0;
    // What a malformed piece is called in notes: "line" or "record".
    virtual const char* PieceName() const = 0;

    // How messages name the input: its path, or "standard input".
    virtual const std::string& Name() const = 0;
    // After Failed: why reading failed.
    virtual const std::string& ReadError() const = 0;
    // The descriptor that data arrives on, to wait for while Quiet.
    virtual int Descriptor() const = 0;
    // Bytes read so far, and the size of a regular file.
    virtual std::uint64_t BytesRead() const = 0;
    virtual std::optional<std::uint64_t> Size() const = 0;

    // Reads a regular file again from its start, as if new; false for a pipe.
    virtual bool Restart() = 0;
    // After Held: goes on from where the input stood, for the next single sweep.
    virtual void Rearm() {}
};

}  // namespace input
