#pragma once
// When the sweeps of a paced loop are due.
//
// At r sweeps per second, sweep k after a (re)start at time t0 is due at
// t0 + k / r seconds (k = 1, 2, ...), computed from t0 each time, so the rate
// holds on average however late each wait ends: waits have millisecond
// resolution, and faster rates are met by drawing the sweeps that have come due
// back to back. A loop that has fallen further behind than kMaxBacklog (a
// dialog was open, the machine was busy) does not race to catch up: the backlog
// is dropped and the count starts again from the late sweep.

#include <chrono>
#include <cstdint>

class SweepSchedule {
public:
    using Clock = std::chrono::steady_clock;
    static constexpr Clock::duration kMaxBacklog = std::chrono::milliseconds(200);

    // From `now` on, `rate` sweeps per second (> 0): the next sweep is due one
    // period after now. A rate of 0 is unlimited: every sweep is due at once.
    void Restart(std::int32_t rate, Clock::time_point now);

    std::int32_t Rate() const { return rate_; }
    // When the next sweep is due.
    Clock::time_point Due() const { return due_; }
    // When the n-th next sweep is due (n >= 1; DueAfter(1) == Due()).
    Clock::time_point DueAfter(std::int64_t n) const;

    // How many sweeps of the pace make a group, for a loop that draws them
    // together at the last one's time and so wakes once per group instead of
    // once per sweep: the fewest whose periods add up to at least `least`,
    // unless they add up to more than `most`, then one fewer; at least one.
    // 1 when unlimited. Precondition: 0 < least <= most <= 1 s.
    std::int64_t SweepsPerGroup(Clock::duration least, Clock::duration most) const;

    // The sweep that was due is drawn now (now >= Due()); the next one is due
    // one period after this one was, or one period after now when that would
    // leave the loop more than kMaxBacklog behind.
    void Take(Clock::time_point now);

private:
    Clock::time_point DueOf(std::int64_t k) const;

    std::int32_t rate_ = 0;
    Clock::time_point start_{};
    std::int64_t taken_ = 0;  // sweeps drawn since start_
    Clock::time_point due_{};
};
