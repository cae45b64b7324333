#pragma once
// A stream: a sequence of sample instants, each with one value per channel,
// read from a file or a pipe in blocks as it arrives. Of each instant the
// source hands over two channels: the one the trigger watches and the one that
// is drawn (the same channel when they are one). No toolkit.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>

namespace stream {

// The two channels a source hands over, 0-based.
struct ChannelPick {
    std::size_t drawn = 0;
    std::size_t watched = 0;

    // The highest channel used, 1-based: a csv line needs this many fields.
    std::size_t FieldsNeeded() const { return (drawn > watched ? drawn : watched) + 1; }
};

class InstantSource {
public:
    virtual ~InstantSource() = default;

    enum class Step {
        Instants,   // Watched() and Drawn() hold the next instants, at least one
        Malformed,  // a csv line was skipped: Line(), Problem()
        Quiet,      // nothing more has arrived yet (only without waiting)
        End,        // the stream has ended; a rest short of a whole instant is dropped
        Failed,     // reading failed: ReadError()
    };
    // The next event. Without `wait` returns Quiet instead of waiting for data.
    // Cost: at most one read of the input per call.
    virtual Step Next(bool wait) = 0;

    // After Instants: the watched and the drawn channel's values of the
    // block's instants, the same count; valid until the next call.
    virtual std::span<const double> Watched() const = 0;
    virtual std::span<const double> Drawn() const = 0;

    // After Malformed: the line's number (from 1) and what is wrong with it.
    virtual std::int64_t Line() const = 0;
    virtual const std::string& Problem() const = 0;
    // After Failed: why reading failed.
    virtual const std::string& ReadError() const = 0;

    // How messages name the input: its path, or "standard input".
    virtual const std::string& Name() const = 0;
    // The descriptor that data arrives on, to wait for while Quiet.
    virtual int Descriptor() const = 0;
    // Bytes read so far, and the input's size when it is a regular file.
    virtual std::uint64_t BytesRead() const = 0;
    virtual std::optional<std::uint64_t> Size() const = 0;

    // Reads a regular file again from its start; false for a pipe.
    virtual bool Restart() = 0;
};

}  // namespace stream
