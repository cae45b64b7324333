/*
 * Limits messages by the caller's `now`: a held-back report raises unsaid_ but leaves last_ alone,
 * so steady problems still get a message once kInterval has passed.
 */
#include "app/input/problem_log.h"

namespace input {

void ProblemLog::Report(const std::string& name, std::int64_t line, const std::string& what,
                        Clock::time_point now)
{
    if (last_ && now - *last_ < kInterval) {
        ++unsaid_;
        return;
    }
    out_ << "varnello: " << name << ':' << line << ": " << what << "; skipped";
    if (unsaid_ > 0)
        out_ << " (and " << unsaid_ << " more since the last message)";
    out_ << '\n' << std::flush;
    last_ = now;
    unsaid_ = 0;
}

}  // namespace input
