#pragma once
// A writer of made-up sweeps into a pipe, on a thread of its own, as a program
// producing data would feed `varnello --input`: f32 records or csv lines of a
// fixed number of values, at a steady rate or as fast as the pipe takes them,
// then the end of the input.
//
//   test_support::SweepWriter writer(pipeWriteEnd, {.format = SweepText::F32, .samples = 600,
//                                                   .sweeps = 100'000, .rate = 10'000});
//
// The sweeps are a small set made once and repeated, so that writing costs
// little more than the write calls themselves.

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <string>
#include <thread>
#include <vector>

namespace test_support {

enum class SweepText { Csv, F32 };

struct SweepFeed {
    SweepText format = SweepText::F32;
    std::size_t samples = 600;  // values per sweep, at least 1
    std::uint64_t sweeps = 0;   // then the writer closes the pipe
    double rate = 0;            // sweeps per second; 0: as fast as the pipe takes them
};

// Distinct sweeps in the repeated set: prime, so that the set does not line up
// with the fade every 32nd sweep. Sweep k is sweep k % kSweepSetSize of the set.
inline constexpr std::uint64_t kSweepSetSize = 61;

// The bytes of sweep `k` of the repeated set in `format`: values of a noisy step
// response that stay inside the default range (-0.5 .. 1.5).
std::string SweepBytes(SweepText format, std::size_t samples, std::uint64_t k);

class SweepWriter {
public:
    // Takes `fd`, the write end of a pipe, makes it non-blocking and starts
    // writing `feed` into it; closes it after the last sweep, or when stopped.
    // Paced, sweep n is written once n / rate seconds have passed since the start
    // (late ones go out together as soon as the pipe takes them).
    SweepWriter(int fd, const SweepFeed& feed);
    // Stops writing (whatever is left is not written) and closes the pipe.
    ~SweepWriter();
    SweepWriter(const SweepWriter&) = delete;
    SweepWriter& operator=(const SweepWriter&) = delete;

    // Sweeps written whole so far.
    std::uint64_t Written() const { return written_.load(std::memory_order_relaxed); }
    // All were written and the pipe closed, or writing failed (Failed()).
    bool Done() const { return done_.load(std::memory_order_acquire); }
    // A write failed other than for a full pipe (the reader went away).
    bool Failed() const { return failed_.load(std::memory_order_acquire); }
    // Seconds from the start to the last write, once Done().
    double Seconds() const { return seconds_; }
    // The most that the writer was ever behind its pace, in sweeps (paced only),
    // once Done().
    std::uint64_t MostBehind() const { return mostBehind_; }

private:
    void Write();
    // Writes all of `bytes`, waiting for room; false when stopped or failed.
    bool WriteAll(const char* bytes, std::size_t size);

    int fd_;
    SweepFeed feed_;
    std::vector<std::string> set_;
    std::atomic<std::uint64_t> written_{0};
    std::atomic<bool> stop_{false};
    std::atomic<bool> done_{false};
    std::atomic<bool> failed_{false};
    double seconds_ = 0;            // written by the thread before done_
    std::uint64_t mostBehind_ = 0;  // likewise
    std::thread thread_;
};

}  // namespace test_support
