/*
 * Finds where a sampled signal crosses a level, with hysteresis, holdoff and, in Auto mode, an
 * event at a deadline when no crossing came. Quiet scans a block with a kernel chosen at
 * construction, while Step judges a single sample and reports through Fire. Both rest on the two
 * armed flags and on start_, the first instant considered; the kernel sees the flags only through
 * thresholds_, so each change of a flag must be followed by Refresh.
 */
#include "app/trigger/edge_trigger.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace trigger {

namespace {

constexpr std::int64_t kNever = std::numeric_limits<std::int64_t>::max();

// a + b for b >= 0, kNever where it would overflow.
std::int64_t SaturatedSum(std::int64_t a, std::int64_t b)
{
    // Comparing with kNever - b avoids the overflow that testing a + b itself would cause.
    return a > kNever - b ? kNever : a + b;
}

detail::ScanKernel KernelOf(ScanPath path)
{
#if defined(__x86_64__)
    if (path == ScanPath::kAvx2 && ScanPathRunsHere(path))
        return &detail::FirstOfInterestAvx2;
#endif
    (void)path;
    return &detail::FirstOfInterestScalar;
}

}  // namespace

EdgeTrigger::EdgeTrigger(const Edge& edge, std::int64_t samples, ScanPath path)
    : edge_(edge), samples_(samples), kernel_(KernelOf(path))
{
    Restart(0);
}

void EdgeTrigger::Restart(std::int64_t t)
{
    // Level 1.0 with hysteresis 0.25 arms a rising edge below 0.75 and a falling one above 1.25.
    armBelow_ = edge_.level - edge_.hysteresis;
    armAbove_ = edge_.level + edge_.hysteresis;
    start_ = std::max(t, edge_.pretrigger);
    done_ = false;
    Disarm();
}

void EdgeTrigger::SetLevel(double level, std::int64_t t)
{
    edge_.level = level;
    // Restart clears done_, so it is saved and put back: a finished Single trigger stays finished.
    // SetMode leaves it cleared, which starts the trigger afresh.
    const bool done = done_;
    Restart(t);
    done_ = done;
}

void EdgeTrigger::SetSlope(Slope slope, std::int64_t t)
{
    edge_.slope = slope;
    const bool done = done_;
    Restart(t);
    done_ = done;
}

void EdgeTrigger::SetMode(Mode mode, std::int64_t t)
{
    edge_.mode = mode;
    Restart(t);
}

void EdgeTrigger::Disarm()
{
    rising_ = false;
    falling_ = false;
    Refresh();
}

void EdgeTrigger::Refresh()
{
    // A comparison that is switched off gets an infinity that no finite sample can satisfy. Arming
    // is switched off too once its flag is set.
    constexpr double kInf = std::numeric_limits<double>::infinity();
    thresholds_.fireUp = rising_ ? edge_.level : kInf;
    thresholds_.fireDown = falling_ ? edge_.level : -kInf;
    thresholds_.armBelow = !rising_ && UsesRising() ? armBelow_ : -kInf;
    thresholds_.armAbove = !falling_ && UsesFalling() ? armAbove_ : kInf;
}

void EdgeTrigger::Arm(double x)
{
    const bool rising = rising_ || (UsesRising() && x < armBelow_);
    const bool falling = falling_ || (UsesFalling() && x > armAbove_);
    if (rising != rising_ || falling != falling_) {
        rising_ = rising;
        falling_ = falling;
        Refresh();
    }
}

std::size_t EdgeTrigger::Quiet(std::span<const double> x, std::int64_t t) const
{
    if (done_)
        return x.size();
    const auto n = static_cast<std::int64_t>(x.size());
    const std::int64_t skip = std::clamp<std::int64_t>(start_ - t, 0, n);
    std::int64_t end = n;
    // The scan stops short of the deadline. With start_ 110, samples_ 50 and t 100, skip is 10 and
    // end is 60, the index of instant 160.
    if (edge_.mode == Mode::Auto)
        end = std::min(end, SaturatedSum(start_, samples_) - t);
    // Nothing is left to scan; end is negative when the deadline lies before t, hence the floor at
    // 0.
    if (end <= skip)
        return static_cast<std::size_t>(std::max(end, std::int64_t{0}));
    const auto stretch = x.subspan(static_cast<std::size_t>(skip), static_cast<std::size_t>(end - skip));
    return static_cast<std::size_t>(skip) + kernel_(stretch, thresholds_);
}

FoundEvent EdgeTrigger::Fire(std::int64_t m, double phi, bool automatic, std::int64_t t, double x)
{
    start_ = SaturatedSum(m, edge_.holdoff);
    Disarm();
    if (edge_.mode == Mode::Single)
        done_ = true;
    else if (start_ == t)
        Arm(x);  // D = 1: instant t again, flags false: only rule 3 can apply
    return FoundEvent{m, phi, automatic};
}

std::optional<FoundEvent> EdgeTrigger::Step(std::int64_t t, double x, double previous)
{
    if (done_ || t < start_)
        return std::nullopt;
    const bool deadline = edge_.mode == Mode::Auto && t == SaturatedSum(start_, samples_);
    // A NaN or infinity drops both flags, yet a deadline due at this instant still gives its
    // event.
    if (!std::isfinite(x)) {
        Disarm();
        if (deadline)
            return Fire(t, 0.0, true, t, x);
        return std::nullopt;
    }
    // The fraction is interpolated linearly: level 1, previous 0.5 and x 2.5 give 0.25 of the step
    // after t - 1. Testing this first lets a real crossing win over a deadline at the same
    // instant.
    if ((rising_ && x >= edge_.level) || (falling_ && x <= edge_.level))
        return Fire(t - 1, (edge_.level - previous) / (x - previous), false, t, x);
    if (deadline)
        return Fire(t, 0.0, true, t, x);
    // Arming comes last, so the sample that arms cannot also fire.
    Arm(x);
    return std::nullopt;
}

}  // namespace trigger
