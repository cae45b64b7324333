/*
 * Keeps the newest values of a stream in a fixed vector, instant i in slot i % capacity, so a run
 * that crosses the vector's end is written or read in two pieces.
 */
#include "app/trigger/instant_ring.h"

#include <algorithm>

namespace trigger {

void InstantRing::Append(std::span<const double> y)
{
    const std::size_t capacity = values_.size();
    // Only the last `capacity` instants can still be read.
    const std::span<const double> kept = y.size() > capacity ? y.last(capacity) : y;
    const std::int64_t first = end_ + static_cast<std::int64_t>(y.size() - kept.size());
    // With capacity 5 and end_ 3, four values start at slot 3: two fill slots 3 and 4, the other
    // two wrap to slots 0 and 1.
    const std::size_t at = static_cast<std::size_t>(first % Capacity());
    const std::size_t head = std::min(kept.size(), capacity - at);
    std::copy_n(kept.begin(), head, values_.begin() + static_cast<std::ptrdiff_t>(at));
    std::copy(kept.begin() + static_cast<std::ptrdiff_t>(head), kept.end(), values_.begin());
    // Counts the skipped values too, so instants keep their stream numbers.
    end_ += static_cast<std::int64_t>(y.size());
}

void InstantRing::CopyOut(std::int64_t first, std::span<double> out) const
{
    const std::size_t at = static_cast<std::size_t>(first % Capacity());
    const std::size_t head = std::min(out.size(), values_.size() - at);
    std::copy_n(values_.begin() + static_cast<std::ptrdiff_t>(at), head, out.begin());
    std::copy_n(values_.begin(), out.size() - head, out.begin() + static_cast<std::ptrdiff_t>(head));
}

}  // namespace trigger
