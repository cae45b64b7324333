#pragma once
// Bytes written into a pipe on a thread of their own, as the program at the
// other end of a shell pipe writes them: chunk after chunk, as fast as the
// pipe takes them or one chunk per period (as arecord hands on a sound card's
// buffer), then the end of the input.

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <span>
#include <thread>

namespace stream_bench {

class PipeFeeder {
public:
    // Chunk `index` (from 0) to write next; empty: the input ends. Called on the
    // feeder's thread; the bytes must stay valid until the next call.
    using Chunks = std::function<std::span<const char>(std::uint64_t index)>;

    // Takes `fd`, the write end of a pipe, and starts writing `chunks` into it.
    // every = 0: as fast as the pipe takes them; else chunk n is due n * every
    // after the start (late ones go out as soon as the pipe takes them).
    // Closes `fd` after the last chunk, or when a write fails (the reader left).
    PipeFeeder(int fd, Chunks chunks, std::chrono::nanoseconds every = {});
    // Stops writing (what is left is not written), waits for the thread, closes.
    ~PipeFeeder();
    PipeFeeder(const PipeFeeder&) = delete;
    PipeFeeder& operator=(const PipeFeeder&) = delete;

    // The pipe has been closed: all written, stopped or failed.
    bool Done() const { return done_.load(std::memory_order_acquire); }
    bool Failed() const { return failed_.load(std::memory_order_acquire); }
    std::uint64_t BytesWritten() const { return bytes_.load(std::memory_order_relaxed); }
    // Once Done(): CPU time of the writing thread, seconds from its start to
    // its last write, and the most that a paced chunk went out after it was due.
    double CpuSeconds() const { return cpuSeconds_; }
    double Seconds() const { return seconds_; }
    double MostLateSeconds() const { return mostLate_; }

private:
    void Write();
    // Writes all of `bytes`, waiting for room; false when stopped or failed.
    bool WriteAll(std::span<const char> bytes);

    int fd_;
    Chunks chunks_;
    std::chrono::nanoseconds every_;
    std::atomic<std::uint64_t> bytes_{0};
    std::atomic<bool> stop_{false};
    std::atomic<bool> done_{false};
    std::atomic<bool> failed_{false};
    double cpuSeconds_ = 0;  // written by the thread before done_
    double seconds_ = 0;
    double mostLate_ = 0;
    std::thread thread_;
};

}  // namespace stream_bench
