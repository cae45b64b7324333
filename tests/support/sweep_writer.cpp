/*
 * Feeds synthetic sweeps into a pipe from a worker thread. The constructor builds set_ before it
 * starts that thread, so the set can be read without a lock. Write() then joins sweeps into
 * batches, as many as the pace and kMostPerWrite allow, and WriteAll() pushes each batch through
 * the non-blocking descriptor. stop_ carries the request to end into the thread, and the release
 * store to done_ publishes the plain fields seconds_ and mostBehind_, which are final only once
 * Done() is true.
 */
#include "support/sweep_writer.h"

#include <algorithm>
#include <bit>
#include <cerrno>
#include <charconv>
#include <chrono>
#include <cmath>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <pthread.h>
#include <random>
#include <unistd.h>

namespace test_support {

namespace {

// Most sweeps joined into one write when the writer is behind or unpaced.
constexpr std::uint64_t kMostPerWrite = 64;

void AppendF32(std::string& out, float value)
{
    // Low byte first, whatever the host's order: 1.0f is 0x3F800000 and goes out as 00 00 80 3F.
    const auto bits = std::bit_cast<std::uint32_t>(value);
    for (int shift = 0; shift < 32; shift += 8)
        out += static_cast<char>((bits >> shift) & 0xffu);
}

}  // namespace

std::string SweepBytes(SweepText format, std::size_t samples, std::uint64_t k)
{
    // The seed depends on k only through k % kSweepSetSize, so sweeps 0 and 61 both use seed 1 and
    // come out identical.
    std::mt19937 generator(static_cast<std::uint32_t>(k % kSweepSetSize) + 1);
    std::normal_distribution<double> noise(0.0, 0.06);
    std::string out;
    for (std::size_t i = 0; i < samples; ++i) {
        const double t = samples > 1 ? static_cast<double>(i) / static_cast<double>(samples - 1) : 0.0;
        const double step = t < 0.1 ? 0.0 : 1.0 - std::exp(-(t - 0.1) * 12.0) * std::cos((t - 0.1) * 30.0);
        const double v = std::clamp(step + noise(generator), -0.45, 1.45);
        if (format == SweepText::F32) {
            AppendF32(out, static_cast<float>(v));
        } else {
            char text[32];
            const auto end = std::to_chars(text, text + sizeof text, v, std::chars_format::fixed, 5).ptr;
            if (i > 0)
                out += ',';
            out.append(text, end);
        }
    }
    if (format == SweepText::Csv)
        out += '\n';
    return out;
}

SweepWriter::SweepWriter(int fd, const SweepFeed& feed) : fd_(fd), feed_(feed)
{
    // A feed shorter than the set makes just its own sweeps. With no sweeps the set stays empty,
    // and the loop in Write() that divides by its size does not run.
    for (std::uint64_t k = 0; k < std::min(kSweepSetSize, feed.sweeps); ++k)
        set_.push_back(SweepBytes(feed.format, feed.samples, k));
    const int flags = ::fcntl(fd_, F_GETFL);
    ::fcntl(fd_, F_SETFL, flags | O_NONBLOCK);
    thread_ = std::thread([this] { Write(); });
}

SweepWriter::~SweepWriter()
{
    stop_.store(true);
    thread_.join();
}

void SweepWriter::Write()
{
    // A reader that goes away makes write() fail with EPIPE here rather than
    // end the process: SIGPIPE goes to the thread that wrote, which blocks it.
    sigset_t pipeSignal;
    sigemptyset(&pipeSignal);
    sigaddset(&pipeSignal, SIGPIPE);
    pthread_sigmask(SIG_BLOCK, &pipeSignal, nullptr);

    using Clock = std::chrono::steady_clock;
    const Clock::time_point start = Clock::now();
    std::string batch;
    std::uint64_t n = 0;
    bool ok = true;
    while (ok && n < feed_.sweeps && !stop_.load(std::memory_order_relaxed)) {
        std::uint64_t upTo = std::min(feed_.sweeps, n + kMostPerWrite);
        if (feed_.rate > 0) {
            const auto due = start + std::chrono::duration_cast<Clock::duration>(
                                         std::chrono::duration<double>(static_cast<double>(n) / feed_.rate));
            const Clock::time_point now = Clock::now();
            if (now < due) {
                std::this_thread::sleep_until(due);
                continue;
            }
            // Sweeps 0 .. dueCount - 1 are due by now.
            const double elapsed = std::chrono::duration<double>(now - start).count();
            // At 1000 sweeps per second and 5.5 ms elapsed, dueCount is 6. With n = 3 the writer
            // is 2 behind, as sweep 3 itself counts as on time, and upTo becomes 6.
            const auto dueCount = static_cast<std::uint64_t>(elapsed * feed_.rate) + 1;
            mostBehind_ = std::max(mostBehind_, dueCount > n + 1 ? dueCount - n - 1 : 0);
            // At least one sweep goes out even if rounding leaves dueCount at n.
            upTo = std::min(upTo, std::max(dueCount, n + 1));
        }
        batch.clear();
        for (std::uint64_t k = n; k < upTo; ++k)
            batch += set_[k % set_.size()];
        ok = WriteAll(batch.data(), batch.size());
        // Counted by whole batches: after a failure or a stop the pipe may hold part of a batch
        // that written_ leaves out.
        if (ok) {
            n = upTo;
            written_.store(n, std::memory_order_relaxed);
        }
    }
    seconds_ = std::chrono::duration<double>(Clock::now() - start).count();
    ::close(fd_);
    done_.store(true, std::memory_order_release);
}

bool SweepWriter::WriteAll(const char* bytes, std::size_t size)
{
    while (size > 0) {
        if (stop_.load(std::memory_order_relaxed))
            return false;
        const ssize_t n = ::write(fd_, bytes, size);
        if (n > 0) {
            bytes += n;
            size -= static_cast<std::size_t>(n);
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            // Full: wait for room, looking at the stop request now and then.
            pollfd room{fd_, POLLOUT, 0};
            ::poll(&room, 1, 50);
            continue;
        }
        failed_.store(true, std::memory_order_release);
        return false;
    }
    return true;
}

}  // namespace test_support
