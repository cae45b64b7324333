/*
 * One thread per PipeFeeder asks for chunks, paces them and writes them, while the owner follows
 * its progress through atomics. Setting stop_ ends the writing early. The thread sets done_ last,
 * so the plain timing fields may be read once Done() is true, and not before.
 */
#include "bench/stream_window/pipe_feeder.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <ctime>
#include <fcntl.h>
#include <poll.h>
#include <pthread.h>
#include <unistd.h>
#include <utility>

namespace stream_bench {

namespace {

using Clock = std::chrono::steady_clock;

double ThreadCpuSeconds()
{
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

}  // namespace

PipeFeeder::PipeFeeder(int fd, Chunks chunks, std::chrono::nanoseconds every)
    : fd_(fd), chunks_(std::move(chunks)), every_(every)
{
    ::fcntl(fd_, F_SETFL, ::fcntl(fd_, F_GETFL) | O_NONBLOCK);
    // Started last, when the descriptor is non-blocking and the other members are set: a write
    // blocked on a full pipe would not look at stop_.
    thread_ = std::thread([this] { Write(); });
}

PipeFeeder::~PipeFeeder()
{
    stop_.store(true);
    // The wait can last 50 ms in poll, or until the next chunk is due when the thread is asleep
    // between chunks.
    thread_.join();
}

bool PipeFeeder::WriteAll(std::span<const char> bytes)
{
    while (!bytes.empty()) {
        if (stop_.load(std::memory_order_relaxed))
            return false;
        const ssize_t wrote = ::write(fd_, bytes.data(), bytes.size());
        // A pipe may take part of the bytes: of 146,400 with 65,536 taken, 80,864 remain for the
        // next round. A call interrupted by a signal is simply repeated.
        if (wrote > 0) {
            bytes = bytes.subspan(static_cast<std::size_t>(wrote));
            bytes_.fetch_add(static_cast<std::uint64_t>(wrote), std::memory_order_relaxed);
        } else if (wrote < 0 && errno == EAGAIN) {
            // A full pipe: wait for room, looking at the stop flag every 50 ms.
            pollfd room{fd_, POLLOUT, 0};
            ::poll(&room, 1, 50);
        } else if (wrote < 0 && errno != EINTR) {
            failed_.store(true, std::memory_order_release);
            return false;
        }
    }
    return true;
}

void PipeFeeder::Write()
{
    // A reader that goes away makes write() fail with EPIPE here rather than
    // end the process: SIGPIPE goes to the thread that wrote, which blocks it.
    sigset_t pipeSignal;
    sigemptyset(&pipeSignal);
    sigaddset(&pipeSignal, SIGPIPE);
    pthread_sigmask(SIG_BLOCK, &pipeSignal, nullptr);

    const double cpuStart = ThreadCpuSeconds();
    const Clock::time_point start = Clock::now();
    Clock::time_point last = start;
    for (std::uint64_t index = 0;; ++index) {
        const std::span<const char> chunk = chunks_(index);
        if (chunk.empty())
            break;
        if (every_.count() > 0) {
            // Counted from the start, not from the chunk before, so delays don't add up: at 10 ms,
            // chunk 3 is due at 30 ms even if chunk 2 went out late.
            const Clock::time_point due = start + every_ * static_cast<std::int64_t>(index);
            std::this_thread::sleep_until(due);
            mostLate_ = std::max(mostLate_, std::chrono::duration<double>(Clock::now() - due).count());
        }
        if (!WriteAll(chunk))
            break;
        last = Clock::now();
    }
    ::close(fd_);
    seconds_ = std::chrono::duration<double>(last - start).count();
    cpuSeconds_ = ThreadCpuSeconds() - cpuStart;
    done_.store(true, std::memory_order_release);
}

}  // namespace stream_bench
