#pragma once
// The progress of a long --render on a terminal: once the render has run for a
// second, one line on standard error, rewritten in place about four times a
// second and erased at the end, so that nothing of it stays in the terminal.
// Silent when standard error is not a terminal (scripts, logs, pipes).
//
//   varnello: 1,234,567 sweeps drawn, 45% of the input read, 187,000 sweeps/s
//   varnello: 1,234,567 of 5,000,000 sweeps drawn, 187,000 sweeps/s

#include <chrono>
#include <cstdint>
#include <optional>
#include <ostream>
#include <string>

class RenderProgress {
public:
    using Clock = std::chrono::steady_clock;

    // Shows the line on `out` only when `shown` (standard error is a terminal).
    RenderProgress(std::ostream& out, bool shown);
    ~RenderProgress();  // erases the line if it is shown
    RenderProgress(const RenderProgress&) = delete;
    RenderProgress& operator=(const RenderProgress&) = delete;

    // What is known of the whole: the sweeps to draw, or the share of the input
    // read (0 .. 1), or neither (an input of unknown size, such as a pipe).
    struct Whole {
        std::optional<std::int64_t> sweeps;
        std::optional<double> inputRead;
    };

    // `sweeps` drawn so far. Cheap enough to call after every sweep: a look at
    // the clock.
    void Update(std::int64_t sweeps, const Whole& whole);
    // Erases the line if it is shown.
    void Erase();

    // The line for `sweeps` drawn in `seconds`:
    //   varnello: 1,234 of 5,000 sweeps drawn, 1,000 sweeps/s
    //   varnello: 1,234 sweeps drawn, 45% of the input read, 1,000 sweeps/s
    static std::string Line(std::int64_t sweeps, const Whole& whole, double seconds);

private:
    std::ostream& out_;
    bool enabled_;
    bool shown_ = false;
    Clock::time_point start_;
    Clock::time_point next_;
};
