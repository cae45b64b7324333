#pragma once
// Messages about the malformed lines of a live input, at most one a second so
// that a stream of bad lines cannot flood the terminal. Lines that come within
// the second after a message are counted, and the next message says how many.
//
//   varnello: data.csv:17: 'x' is not a number; skipped
//   varnello: data.csv:90: an empty value; skipped (and 12 more since the last message)

#include <chrono>
#include <cstdint>
#include <optional>
#include <ostream>
#include <string>

namespace input {

class ProblemLog {
public:
    using Clock = std::chrono::steady_clock;
    static constexpr Clock::duration kInterval = std::chrono::seconds(1);

    explicit ProblemLog(std::ostream& out) : out_(out) {}

    // The problem `what` at line `line` of `name`, which was skipped, at time `now`.
    void Report(const std::string& name, std::int64_t line, const std::string& what, Clock::time_point now);

private:
    std::ostream& out_;
    std::optional<Clock::time_point> last_;  // when the last message was written
    std::int64_t unsaid_ = 0;                // problems since then that were not
};

}  // namespace input
