#pragma once
// The events of a periodic cut, one at a time: event k lies at
// c = OFFSET + (k T) (k as a double, each operation rounded), m = floor(c),
// phi = c - m. Events come in the order of k and so of c; nothing is listed
// ahead, however many events share an instant (T < 1). State: O(1).

#include <cstdint>

#include "app/trigger/event_sweep.h"
#include "app/trigger/trigger_settings.h"

namespace trigger {

class PeriodEvents {
public:
    // Preconditions: those of Period; samples >= 1.
    PeriodEvents(const Period& period, std::int64_t samples);

    // The next event's sweep; an event at c >= 2^62 is never complete (its
    // last instant is the largest int64).
    const WaitingSweep& Next() const { return next_; }
    void Advance();
    void Restart();

private:
    void Place();

    Period period_;
    std::int64_t samples_;
    std::int64_t k_ = 0;
    WaitingSweep next_;
};

}  // namespace trigger
