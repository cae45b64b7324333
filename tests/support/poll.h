#pragma once
// Waiting for a condition where no event loop of ours has to run meanwhile: a
// window of another process, the end of a child process, a line on a pipe.
// Every wait has a deadline. The machines the tests run on are shared and often
// loaded, so the usual deadline is generous: far above what the awaited thing
// normally takes, so that running out of it means it is not going to happen.

#include <chrono>
#include <thread>

namespace test_support {

// How long a test waits for something that normally takes milliseconds before
// it calls it a failure.
inline constexpr std::chrono::milliseconds kPatience{30000};

// The pause between two checks of a condition: the polling period, which
// bounds how late a wait notices the condition, not a wait in its own right.
inline constexpr std::chrono::milliseconds kPollStep{5};

// Checks `condition` until it holds or `timeout` has passed, sleeping
// `step` between checks. True when it held. Costs one call of `condition`
// per step.
template <class Condition>
bool PollUntil(Condition&& condition, std::chrono::milliseconds timeout = kPatience,
               std::chrono::milliseconds step = kPollStep)
{
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    for (;;) {
        if (condition())
            return true;
        if (std::chrono::steady_clock::now() >= deadline)
            return false;
        std::this_thread::sleep_for(step);
    }
}

}  // namespace test_support
