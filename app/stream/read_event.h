#pragma once
// What a reader fed with bytes (Feed, Finish, Next) says next.

namespace stream {

enum class ReadEvent {
    NeedInput,  // everything fed so far has been read: Feed() more, or Finish()
    Instants,   // Watched() and Drawn() hold the next instants, at least one
    Malformed,  // a line was skipped: Line(), Problem()
    End,        // Finish() was called and everything has been read
};

}  // namespace stream
