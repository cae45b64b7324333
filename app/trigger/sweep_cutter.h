#pragma once
// A stream's instants in, the 600 column values of each sweep out: the trigger
// (or the free-running or periodic cut) finds the events, and each event's
// sweep is read from the drawn channel around it once its samples are there.
//
// The event's sweep (exact; every operation in double, rounded on its own):
// column j = 0 .. 599 shows offset o = phi + ((j (N - 1)) / 599) from base
// b = m - P (P = 0 without an edge trigger); q = floor(o), f = o - q,
// i = b + q; v = y[i] when f = 0, else y[i] + f (y[i+1] - y[i]). An event
// whose sweep needs samples beyond the end of the stream is never complete.
// The 600 values are then drawn as a sweep of 600 values (column j shows v_j).
//
// Memory: the drawn channel's last N + P + 2 instants and the events waiting
// for their samples; nothing grows with the stream, the holdoff or the
// period. Cost: O(1) per instant read (the edge scan runs in lanes where
// nothing fires), O(600) per sweep.

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>

#include "app/trigger/quiet_scan.h"
#include "app/trigger/trigger_settings.h"

namespace trigger {

inline constexpr std::size_t kSweepColumns = 600;
using Columns = std::array<double, kSweepColumns>;

class SweepCutter {
public:
    // Precondition: `cut` meets the preconditions in trigger_settings.h.
    explicit SweepCutter(const Cut& cut);
    // The same with the edge scan on `path` (a path that does not run here
    // falls back to the scalar one): the paths give the same sweeps.
    SweepCutter(const Cut& cut, ScanPath path);
    ~SweepCutter();
    SweepCutter(SweepCutter&&) noexcept;
    SweepCutter& operator=(SweepCutter&&) noexcept;

    // Offers the next instants of the stream: the watched channel x and the
    // drawn channel y, the same count, following those offered before. Reads
    // them up to the first instant that completes a sweep (inclusive), or all
    // of them, and returns how many it read. Precondition: no sweep is waiting
    // (NextSweep returned false), else it reads nothing and returns 0.
    std::size_t Offer(std::span<const double> x, std::span<const double> y);

    // The next complete sweep's column values, oldest event first; false when
    // none is waiting.
    bool NextSweep(Columns& columns);
    // The same, with the event whose sweep it is (m and phi).
    bool NextSweep(Columns& columns, Event& event);

    // Back to the start of a stream: instant 0, the scan at s = P with every
    // flag false, nothing waiting.
    void Restart();

    // Changes while the stream runs (the window): the scan's flags become
    // false at the next instant to be read, nothing already read is scanned
    // again, and events already found keep their sweeps. Only with an edge.
    void SetLevel(double level);
    void SetSlope(Slope slope);
    void SetMode(Mode mode);
    // Single: after its one event nothing more is found until Rearm, which
    // starts the scan at the next instant with every flag false.
    void Rearm();
    // Single has found its event (its sweep may still wait for samples).
    bool SingleDone() const;

    const Cut& Settings() const;
    // Instants read since the start (or the last Restart).
    std::int64_t InstantsRead() const;
    // The last event found was Auto's own (an untriggered sweep).
    bool LastEventWasAuto() const;

    // What the cutter holds: the drawn channel's instants (N + P + 2, fixed at
    // construction) and the events found whose sweeps wait for samples or to
    // be taken (at most N + 2 with an edge; none listed with a period).
    std::size_t InstantsHeld() const;
    std::size_t EventsWaiting() const;

private:
    struct State;
    std::unique_ptr<State> state_;
};

}  // namespace trigger
