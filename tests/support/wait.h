#pragma once
// Waiting in tests that run the toolkit's event loop. Each wait is for the
// condition itself (a window on the screen and active, a paint counted, a
// pixel changed, a process ended); events are processed while it waits, and a
// wait that runs out fails with a message that names what did not happen.
//
//   ASSERT_TRUE(test_support::WaitFor("Run has the keyboard focus", [&] { ... }));

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <string>

#include "support/poll.h"

class QProcess;
class QWidget;

namespace test_support {

// Processes events until `condition` holds or `timeout` has passed. `what`
// states the awaited event ("the window is active"); the failure message is
// "<what>: did not happen within <timeout>".
::testing::AssertionResult WaitFor(const std::string& what, const std::function<bool()>& condition,
                                   std::chrono::milliseconds timeout = kPatience);

// The top-level `window`, already shown, is on the screen.
::testing::AssertionResult WaitExposed(QWidget* window);

// Makes the top-level `window` the active one and waits until it is, as a
// window manager would make a new window active by itself. Keyboard input,
// access keys included, reaches only the active window. The request is made
// again now and then while waiting: the window system drops a request stamped
// earlier than its last change of focus.
::testing::AssertionResult Activate(QWidget* window);

// WaitExposed, then Activate.
::testing::AssertionResult WaitExposedAndActive(QWidget* window);

// Delivers every event that is pending now: what the window system has sent in
// answer to every request made so far (after a round trip to the X server, on
// X11), every posted event, and the events these post in turn, a few rounds
// deep. For checks that something does NOT happen: after this, whatever the
// events so far were going to cause has happened.
void DeliverPendingEvents();

// Waits until the child `process` has ended. When it has not by the timeout, it
// is killed (and waited for) and the result is a failure naming `what`.
::testing::AssertionResult FinishProcess(QProcess& process, const std::string& what,
                                         std::chrono::milliseconds timeout = kPatience);

}  // namespace test_support
