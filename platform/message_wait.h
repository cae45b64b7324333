#pragma once
// Waiting for window messages without spinning.

#include <chrono>

// Dispatches the window messages that are waiting; when none is waiting, sleeps
// until one arrives or until `until`, whichever comes first, and dispatches
// what arrived. Returns after that one pass, so the caller can look at its
// state again. The wake-up at `until` comes from a timer of millisecond
// resolution: at most about a millisecond late, never early. Costs no CPU time
// while it sleeps.
void WaitForMessages(std::chrono::steady_clock::time_point until);

// Dispatches the window messages that are waiting; when none is waiting, sleeps
// until one arrives or until the descriptor `fd` has data to read (or has
// reached its end, or failed), whichever comes first, and dispatches what
// arrived. Returns after that one pass. Costs no CPU time while it sleeps.
void WaitForMessagesOrData(int fd);
// The same, waking at `until` at the latest (as WaitForMessages).
void WaitForMessagesOrData(int fd, std::chrono::steady_clock::time_point until);
