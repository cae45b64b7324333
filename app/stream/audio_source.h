#pragma once
// A stream read from a sound file through libsndfile: the InstantSource of
// audio input. Its channels come from the file's header, and its values are
// libsndfile's normalised doubles (16-bit samples: raw / 32768).
//
// Only this source's library links libsndfile.

#include <string>

#include "app/stream/instant_source.h"
#include "app/stream/open_stream.h"

namespace stream {

// Opens `path` (or standard input for "-") and reads its header, which waits
// for a FIFO's writer and for the header's bytes. Fails, with one line naming
// the input, when it cannot be opened, when libsndfile rejects the header, or
// when a picked channel is above the header's channel count. The stream's
// sampleRate is the header's rate (0 when the header gives none above 0).
OpenedStream OpenAudioStream(const std::string& path, ChannelPick pick);

}  // namespace stream
