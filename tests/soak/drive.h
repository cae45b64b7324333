#pragma once
// Helpers for driving the running program's real window from a test: finding the
// window and its buttons, clicking and pressing keys through QTest, posting actions
// to the next pass of whatever event loop is running (the sweep loop's pump while a
// run is going), and reading resident memory and stack depth. Passes of the pump
// are counted with support/pump_counter.h.

#include <QString>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

class QAbstractButton;
class QWidget;

namespace drive {

// The visible top-level window with this title, or null.
QWidget* TopLevel(const QString& title);
// The button of `window` whose caption is `caption` (mnemonic ampersand included).
QAbstractButton* Button(QWidget* window, const QString& caption);

// A left click in the middle of the button, as a user's.
void Click(QAbstractButton* button);
// One key event to the widget with the keyboard focus (or `fallback`), the way the
// window system delivers it: shortcut override first, so that Alt + letter reaches
// the button whose caption marks that letter.
void Key(QWidget* fallback, bool press, int key, bool alt, bool autoRepeat);
// The events of Alt + key held down: Alt, the key, then `repeats` auto-repeated
// release/press pairs, the key's release and Alt's release; one step each.
std::vector<std::function<void()>> HeldAltKey(QWidget* fallback, int key, int repeats);

// Runs `action` in the next pass of the running event loop (queued, not now).
void Post(std::function<void()> action);
// Runs the steps one per pass of whatever event loop is running. Each step queues
// the next before it runs, so a step that starts a loop of its own (a click on Run)
// does not hold up the chain: the rest runs inside that loop's pump.
void PostChain(std::vector<std::function<void()>> steps);
// A chain step that holds the chain (passing its turn on to the next pass) until
// `ready` returns true.
std::function<void()> WaitUntil(std::function<bool()> ready);

// Sweeps drawn by the activation of Run that draws now, or that drew last (the
// program's SweepCount).
std::int64_t SweepsOfThisRun();

// Resident set size of this process, in bytes.
std::size_t ResidentBytes();
// Resident set size of the process `pid` (VmRSS), in bytes; 0 once it has ended
// or when it cannot be read.
std::size_t ResidentBytesOf(int pid);
// Bytes this process has read through read() and similar calls so far.
std::uint64_t BytesRead();
// An address on the current stack frame: smaller means deeper (the stack grows down).
std::uintptr_t StackMark();

}  // namespace drive
