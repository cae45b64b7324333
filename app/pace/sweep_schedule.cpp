#include "app/pace/sweep_schedule.h"

#include <algorithm>

void SweepSchedule::Restart(std::int32_t rate, Clock::time_point now)
{
    rate_ = rate;
    start_ = now;
    taken_ = 0;
    due_ = rate > 0 ? DueOf(1) : now;
}

void SweepSchedule::Take(Clock::time_point now)
{
    if (rate_ <= 0) {
        due_ = now;
        return;
    }
    ++taken_;
    due_ = DueOf(taken_ + 1);
    if (now - due_ > kMaxBacklog)
        Restart(rate_, now);
}

SweepSchedule::Clock::time_point SweepSchedule::DueAfter(std::int64_t n) const
{
    return rate_ > 0 ? DueOf(taken_ + n) : due_;
}

std::int64_t SweepSchedule::SweepsPerGroup(Clock::duration least, Clock::duration most) const
{
    if (rate_ <= 0)
        return 1;
    // n periods span n / rate seconds; with spans of at most a second no
    // product below passes 2^62.
    constexpr std::int64_t kNanosecondsPerSecond = 1'000'000'000;
    const std::int64_t leastNs = std::chrono::duration_cast<std::chrono::nanoseconds>(least).count();
    const std::int64_t mostNs = std::chrono::duration_cast<std::chrono::nanoseconds>(most).count();
    std::int64_t n = (leastNs * rate_ + kNanosecondsPerSecond - 1) / kNanosecondsPerSecond;
    if (n * kNanosecondsPerSecond > mostNs * rate_)
        --n;
    return std::max<std::int64_t>(1, n);
}

SweepSchedule::Clock::time_point SweepSchedule::DueOf(std::int64_t k) const
{
    // k / rate seconds, to the nanosecond below; whole seconds apart, so that
    // no product overflows in less than centuries of pacing.
    constexpr std::int64_t kNanosecondsPerSecond = 1'000'000'000;
    const std::int64_t seconds = k / rate_;
    const std::int64_t rest = k % rate_;
    const std::chrono::nanoseconds offset{seconds * kNanosecondsPerSecond +
                                          rest * kNanosecondsPerSecond / rate_};
    return start_ + std::chrono::duration_cast<Clock::duration>(offset);
}
