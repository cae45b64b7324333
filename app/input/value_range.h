#pragma once
// The data values that the bottom and the top of the picture stand for.

namespace input {

struct ValueRange {
    double lo = -0.5;  // the bottom of the picture (row 0)
    double hi = 1.5;   // the top of the picture
    // Precondition of every user: lo < hi, both finite.

    bool operator==(const ValueRange&) const = default;
};

// The range of the program's own sweeps and of the scale that Run draws:
// -0.5 .. 1.5, 200 rows per unit.
inline constexpr ValueRange kDefaultRange{};

}  // namespace input
