#pragma once
// The edge trigger's rule, instant by instant, over the watched channel x.
//
// The scan runs over k = s, s + 1, ... with an armed flag per slope:
//   1. x[k] not finite: every flag false;
//   2. rising armed and x[k] >= L, or falling armed and x[k] <= L: an event
//      with m = k - 1 and phi = (L - x[m]) / (x[m+1] - x[m]);
//   3. otherwise x[k] < L - H arms rising, x[k] > L + H arms falling (as far
//      as the slope uses them).
// Auto: at k = s + N, when rules 1-2 make no event, an event m = k, phi = 0.
// After an event every flag is false and s = m + D (D = 1 examines k again);
// Single finds nothing after its first event until Rearm. A change (level,
// slope, mode, Rearm, Restart) makes every flag false and s = max(t, P) for
// the next instant t, so that no sweep starts before the stream.
// State: O(1). Cost: O(1) per instant, the quiet stretches in lanes.

#include <cstdint>
#include <optional>
#include <span>

#include "app/trigger/quiet_scan.h"
#include "app/trigger/trigger_settings.h"

namespace trigger {

struct FoundEvent {
    std::int64_t m = 0;
    double phi = 0.0;  // NaN where the subtractions overflow: not drawn
    bool automatic = false;
};

class EdgeTrigger {
public:
    // Preconditions: those of Edge; samples >= 2.
    EdgeTrigger(const Edge& edge, std::int64_t samples, ScanPath path = FastestScanPath());

    // Every flag false, the scan from max(t, P) on; Single may find an event again.
    void Restart(std::int64_t t);
    void SetLevel(double level, std::int64_t t);
    void SetSlope(Slope slope, std::int64_t t);
    void SetMode(Mode mode, std::int64_t t);

    // How many instants from t on (x[0] is instant t) nothing happens at, that
    // is: no rule changes a flag or makes an event. Cost: O(that count).
    std::size_t Quiet(std::span<const double> x, std::int64_t t) const;

    // The rule at instant t (the next one after those already examined or
    // passed), x = x[t], previous = x[t - 1].
    std::optional<FoundEvent> Step(std::int64_t t, double x, double previous);

    const Edge& Settings() const { return edge_; }
    bool Done() const { return done_; }

private:
    void Disarm();
    void Arm(double x);
    FoundEvent Fire(std::int64_t m, double phi, bool automatic, std::int64_t t, double x);
    bool UsesRising() const { return edge_.slope != Slope::Falling; }
    bool UsesFalling() const { return edge_.slope != Slope::Rising; }
    void Refresh();

    Edge edge_;
    std::int64_t samples_;
    detail::ScanKernel kernel_;
    double armBelow_ = 0.0;  // L - H
    double armAbove_ = 0.0;  // L + H
    ScanThresholds thresholds_;
    std::int64_t start_ = 0;  // s
    bool rising_ = false;
    bool falling_ = false;
    bool done_ = false;  // Single has found its event
};

}  // namespace trigger
