#pragma once
// The drawn channel's last `capacity` instants: y[i] for
// end - capacity <= i < end, where end counts the instants appended since the
// start. Memory: `capacity` doubles, whatever the stream's length.

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace trigger {

class InstantRing {
public:
    // Precondition: capacity >= 1.
    explicit InstantRing(std::size_t capacity) : values_(capacity) {}

    // Appends the next instants. Cost: O(min(y.size(), capacity)).
    void Append(std::span<const double> y);
    void Push(double v) { values_[static_cast<std::size_t>(end_++ % Capacity())] = v; }

    // y[i]. Precondition: End() - Capacity() <= i < End().
    double At(std::int64_t i) const { return values_[static_cast<std::size_t>(i % Capacity())]; }

    // y[first] .. y[first + out.size() - 1] into `out`. Precondition: they
    // are held (see At). Cost: O(out.size()), at most two copies.
    void CopyOut(std::int64_t first, std::span<double> out) const;

    std::int64_t End() const { return end_; }
    std::int64_t Capacity() const { return static_cast<std::int64_t>(values_.size()); }
    void Clear() { end_ = 0; }

private:
    std::vector<double> values_;
    std::int64_t end_ = 0;
};

}  // namespace trigger
