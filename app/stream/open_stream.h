#pragma once
// Opening the user's input as a stream of instants, in its format.

#include <cstddef>
#include <memory>
#include <string>

#include "app/input/sweep_format.h"
#include "app/stream/instant_source.h"

namespace stream {

struct StreamOptions {
    std::string path;  // a file, or "-" for standard input
    input::Format format = input::Format::Csv;
    std::size_t channels = 1;  // f32 and s16: values per instant, >= 1
    ChannelPick pick;
};

struct OpenedStream {
    std::unique_ptr<InstantSource> source;  // null when `error` says why
    std::string error;                      // one line, naming the input
    double sampleRate = 0.0;                // samples per second from a sound file's header; 0: not known
};

// Opens the input. Fails (a usage error) when it cannot be opened, when a sound
// file's header is rejected, or when a picked channel is above a count known
// at the start (--channels, a sound file's header). A FIFO is opened without
// waiting for its writer (a sound file's header is read when it is opened).
OpenedStream OpenStream(const StreamOptions& options);

// The format a file is read in when --format is not given: audio for a name
// ending in .wav, .flac, .aif, .aiff or .ogg (any case), csv otherwise.
input::Format DefaultFormat(const std::string& path);

}  // namespace stream
