/*
 * Walks a periodic cut by computing each event's position afresh from its index, so rounding
 * errors do not build up from event to event.
 */
#include "app/trigger/period_events.h"

#include <cmath>
#include <limits>

namespace trigger {

PeriodEvents::PeriodEvents(const Period& period, std::int64_t samples) : period_(period), samples_(samples)
{
    Place();
}

void PeriodEvents::Advance()
{
    ++k_;
    Place();
}

void PeriodEvents::Restart()
{
    k_ = 0;
    Place();
}

void PeriodEvents::Place()
{
    const double c = period_.offset + static_cast<double>(k_) * period_.period;
    // Written as a negation so that a NaN lands here too; the bound keeps the int64 cast below
    // from overflowing.
    if (!(c < 0x1p62)) {
        next_ = WaitingSweep{std::numeric_limits<std::int64_t>::max(), 0.0,
                             std::numeric_limits<std::int64_t>::max()};
        return;
    }
    const double m = std::floor(c);
    next_ = SweepAt(static_cast<std::int64_t>(m), c - m, samples_);
}

}  // namespace trigger
