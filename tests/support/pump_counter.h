#pragma once
// Counts the passes of whatever event loop or message pump is running: a posted
// call that posts itself again each time it is delivered, so it runs once per
// pass (a pass delivers the calls posted before it began). While a sweep loop
// runs that is once per sweep.

#include <cstdint>
#include <functional>
#include <memory>

namespace test_support {

class PumpCounter {
public:
    // Counts from the next pass of the running loop on.
    PumpCounter();
    ~PumpCounter();
    PumpCounter(const PumpCounter&) = delete;
    PumpCounter& operator=(const PumpCounter&) = delete;

    std::uint64_t count() const { return count_; }
    // Called on every pass, after counting (replaces any earlier hook). The next
    // pass is already posted when it runs, so a hook that starts a loop of its
    // own (a click on Run) is called again from inside that loop.
    void OnPass(std::function<void(std::uint64_t)> hook) { hook_ = std::move(hook); }
    // Ends the counting; the hook is not called again.
    void Stop() { *alive_ = false; }

private:
    void Schedule();

    std::uint64_t count_ = 0;
    std::function<void(std::uint64_t)> hook_;
    std::shared_ptr<bool> alive_;
};

}  // namespace test_support
