#pragma once
// How a continuous stream is cut into sweeps: free-running, at an edge of the
// watched channel, or folded at a fixed period. Plain data, no toolkit.

#include <cstdint>
#include <variant>

namespace trigger {

enum class Slope : std::uint8_t { Rising, Falling, Either };
enum class Mode : std::uint8_t { Normal, Auto, Single };

// --trigger rising:L | falling:L | either:L, with the options that go with it.
// Preconditions: level and hysteresis finite, hysteresis >= 0, holdoff >= 1,
// 0 <= pretrigger <= samples - 1.
struct Edge {
    Slope slope = Slope::Rising;
    double level = 0.0;           // L, in data units
    double hysteresis = 0.0;      // H >= 0
    std::int64_t holdoff = 0;     // D >= 1, in samples
    std::int64_t pretrigger = 0;  // P, in samples
    Mode mode = Mode::Normal;

    bool operator==(const Edge&) const = default;
};

// --trigger period:T[:OFFSET]: event k at c = OFFSET + k T. Preconditions:
// period finite and > 0, offset finite and >= 0.
struct Period {
    double period = 1.0;
    double offset = 0.0;

    bool operator==(const Period&) const = default;
};

// A stream without --trigger: sweep k starts at sample k N.
struct Free {
    bool operator==(const Free&) const = default;
};

struct Cut {
    std::int64_t samples = 0;  // N, the sweep's length in samples: >= 1 (>= 2 with Edge or Period)
    std::variant<Free, Edge, Period> how;

    bool operator==(const Cut&) const = default;
};

// Where a sweep lies in the stream: it shows the drawn channel from base
// b = m - P on, shifted by phi (0 <= phi <= 1) of a sample.
struct Event {
    std::int64_t m = 0;
    double phi = 0.0;

    bool operator==(const Event&) const = default;
};

}  // namespace trigger
