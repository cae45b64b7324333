#pragma once
// Ends a modal dialog that a test has left open. A dialog answered by a test
// runs its own event loop; should the answer go astray (a key that a popup
// took, a question that never came), nobody would close it and the test would
// wait for a user until the test runner kills it. While a watchdog lives, a
// modal widget that stays the active one for longer than the patience is
// reported as a test failure, naming it, and closed, so that the test ends.
// Costs one look at the active modal widget every 100 ms.

#include <QElapsedTimer>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <chrono>

#include "support/poll.h"

namespace test_support {

class ModalWatchdog {
public:
    // Needs the application object.
    explicit ModalWatchdog(std::chrono::milliseconds patience = kPatience);
    ModalWatchdog(const ModalWatchdog&) = delete;
    ModalWatchdog& operator=(const ModalWatchdog&) = delete;

private:
    void Look();

    std::chrono::milliseconds patience_;
    QTimer timer_;
    QPointer<QWidget> watched_;
    QElapsedTimer since_;
};

}  // namespace test_support
