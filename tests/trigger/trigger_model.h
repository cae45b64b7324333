/*
 * Computes the reference result in two passes. The first lists events, each a sample index m plus
 * a fraction phi: edge cuts scan x with an arm-then-cross state machine, while period and free
 * cuts place events by arithmetic alone. The second pass takes each event back by the pretrigger
 * and interpolates 600 columns from y, keeping the sweep or counting it as waiting if the stream
 * ends too soon. y must be at least as long as x.
 */
#pragma once
// A plain model of the cut, over the whole stream in memory, instant by
// instant as the rule reads: the events, and the sweeps of those whose samples
// are all in the stream, each with the instant at which it is complete (its
// last sample read, or the event found, whichever comes later).

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <span>
#include <variant>
#include <vector>

#include "app/trigger/sweep_cutter.h"
#include "app/trigger/trigger_settings.h"

namespace trigger_test {

// A change made before instant `at` is read.
struct Change {
    enum class Kind : std::uint8_t { Level, Slope, Mode, Rearm };
    std::int64_t at = 0;
    Kind kind = Kind::Level;
    double level = 0.0;
    trigger::Slope slope = trigger::Slope::Rising;
    trigger::Mode mode = trigger::Mode::Normal;
};

struct Sweep {
    trigger::Event event;
    std::int64_t done = 0;
    trigger::Columns columns{};
};

struct ModelResult {
    std::vector<Sweep> sweeps;
    std::size_t waitingAtEnd = 0;  // events drawn but short of samples
};

namespace detail {

struct Found {
    trigger::Event event;
    std::int64_t at;  // the instant the event is known
};

inline std::vector<Found> EdgeEvents(trigger::Edge e, std::int64_t n, std::int64_t samples,
                                     std::span<const double> x, std::span<const Change> changes)
{
    using trigger::Mode;
    using trigger::Slope;
    std::vector<Found> found;
    // No scan starts before the pretrigger, so m - pretrigger in Model is never negative.
    std::int64_t s = e.pretrigger;
    bool rising = false;
    bool falling = false;
    bool done = false;
    std::size_t c = 0;
    for (std::int64_t k = 0; k < n; ++k) {
        // Needs changes in ascending order: an entry whose instant has already passed would hold
        // up those behind it. Several at one instant apply in list order.
        for (; c < changes.size() && changes[c].at == k; ++c) {
            const Change& change = changes[c];
            if (change.kind == Change::Kind::Level)
                e.level = change.level;
            if (change.kind == Change::Kind::Slope)
                e.slope = change.slope;
            // A new level or slope does not revive a Single scan that has had its event; a mode
            // change or a rearm does.
            if (change.kind == Change::Kind::Mode || change.kind == Change::Kind::Rearm)
                done = false;
            if (change.kind == Change::Kind::Mode)
                e.mode = change.mode;
            // Every kind of change drops the arming and any holdoff still running, and restarts
            // the Auto wait from here.
            s = std::max(k, e.pretrigger);
            rising = false;
            falling = false;
        }
        const double v = x[static_cast<std::size_t>(k)];
        const auto event = [&](std::int64_t m, double phi) {
            found.push_back(Found{trigger::Event{m, phi}, k});
            rising = false;
            falling = false;
            s = m + e.holdoff;
            done = e.mode == Mode::Single;
        };
        // Examined again while an event puts the scan's start back at k.
        for (bool again = true; again && !done && k >= s;) {
            again = false;
            // Auto forces an event once samples instants have passed since the start s: with s =
            // 10 and samples = 5, at k = 15. A crossing at that same instant wins.
            const bool deadline = e.mode == Mode::Auto && k == s + samples;
            if (!std::isfinite(v)) {
                rising = false;
                falling = false;
                if (deadline)
                    event(k, 0.0);
            } else if ((rising && v >= e.level) || (falling && v <= e.level)) {
                // Armed means that k - 1 was examined, was finite and lay strictly on the other
                // side of the level, so the index is valid and the divisor is not zero. With
                // before = -1, v = 3 and level 0, phi is 0.25.
                const double before = x[static_cast<std::size_t>(k - 1)];
                event(k - 1, (e.level - before) / (v - before));
                again = true;
            } else if (deadline) {
                event(k, 0.0);
            } else {
                // The comparison is strict, so a plateau exactly at the level never arms, even
                // with zero hysteresis. With holdoff 1, the instant that completed a crossing is
                // examined again and can arm the opposite direction here.
                if (e.slope != Slope::Falling && v < e.level - e.hysteresis)
                    rising = true;
                if (e.slope != Slope::Rising && v > e.level + e.hysteresis)
                    falling = true;
            }
        }
    }
    return found;
}

// Needs a period above zero, or the loop may never end, and an offset that is not negative.
// Multiplying by k avoids the drift of repeated adding. Offset 2.5, period 4 and n = 10 give
// events at 2.5 and 6.5; 10.5 ends the list.
inline std::vector<Found> PeriodEvents(double period, double offset, std::int64_t n)
{
    std::vector<Found> found;
    for (std::int64_t k = 0;; ++k) {
        const double c = offset + static_cast<double>(k) * period;
        const double m = std::floor(c);
        if (m >= static_cast<double>(n))
            return found;
        found.push_back(Found{trigger::Event{static_cast<std::int64_t>(m), c - m}, 0});
    }
}

}  // namespace detail

inline ModelResult Model(const trigger::Cut& cut, std::span<const double> x, std::span<const double> y,
                         std::span<const Change> changes = {})
{
    const auto n = static_cast<std::int64_t>(x.size());
    const std::int64_t samples = cut.samples;
    std::vector<detail::Found> found;
    std::int64_t pretrigger = 0;
    if (const auto* edge = std::get_if<trigger::Edge>(&cut.how)) {
        pretrigger = edge->pretrigger;
        found = detail::EdgeEvents(*edge, n, samples, x, changes);
    } else if (const auto* period = std::get_if<trigger::Period>(&cut.how)) {
        found = detail::PeriodEvents(period->period, period->offset, n);
    } else {
        // Free running is a period of one sweep length from instant 0, so phi is 0 throughout.
        found = detail::PeriodEvents(static_cast<double>(samples), 0.0, n);
    }
    ModelResult result;
    for (const detail::Found& f : found) {
        // phi is NaN if both differences of the crossing overflow to infinity. The event draws no
        // sweep, yet its holdoff and Single stop have already taken effect in EdgeEvents.
        if (std::isnan(f.event.phi))
            continue;
        const std::int64_t base = f.event.m - pretrigger;
        Sweep sweep{f.event, f.at, {}};
        bool complete = true;
        for (std::int64_t j = 0; j < 600; ++j) {
            // The columns span samples - 1 intervals: with samples = 4 and phi = 0, column 0 is at
            // 0 and column 599 at exactly 3.
            const double o = f.event.phi + static_cast<double>(j * (samples - 1)) / 599.0;
            const double q = std::floor(o);
            const double frac = o - q;
            const std::int64_t i = base + static_cast<std::int64_t>(q);
            // The right-hand neighbour counts only if the column falls between two samples, so a
            // sweep ending exactly on the last sample is still complete.
            const std::int64_t need = frac > 0.0 ? i + 1 : i;
            sweep.done = std::max(sweep.done, need);
            if (need >= n) {
                complete = false;
                break;
            }
            const auto at = static_cast<std::size_t>(i);
            // The exact case avoids reading past the end of y, and avoids 0 times infinity turning
            // a finite sample into NaN.
            sweep.columns[static_cast<std::size_t>(j)] =
                frac == 0.0 ? y[at] : y[at] + frac * (y[at + 1] - y[at]);
        }
        if (complete)
            result.sweeps.push_back(sweep);
        else
            ++result.waitingAtEnd;
    }
    return result;
}

}  // namespace trigger_test
