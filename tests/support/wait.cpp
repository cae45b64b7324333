#include "support/wait.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QProcess>
#include <QTest>
#include <QWidget>
#include <QWindow>
#include <QtGui/qguiapplication_platform.h>

#include <xcb/xcb.h>

#include <cstdlib>

namespace test_support {
namespace {

std::string Span(std::chrono::milliseconds span)
{
    return span.count() % 1000 == 0 ? std::to_string(span.count() / 1000) + " s"
                                    : std::to_string(span.count()) + " ms";
}

std::string Describe(const QWidget* window)
{
    return "the window \"" + window->windowTitle().toStdString() + "\"";
}

// Waits for the X server to have handled every request this program sent so
// far: the events they cause are then in the connection's queue. Nothing to do
// on other window systems.
void RoundTripToWindowSystem()
{
    const auto* x11 =
        qGuiApp != nullptr ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    if (x11 == nullptr || x11->connection() == nullptr)
        return;
    xcb_connection_t* connection = x11->connection();
    std::free(xcb_get_input_focus_reply(connection, xcb_get_input_focus(connection), nullptr));
}

}  // namespace

::testing::AssertionResult WaitFor(const std::string& what, const std::function<bool()>& condition,
                                   std::chrono::milliseconds timeout)
{
    QElapsedTimer clock;
    clock.start();
    for (;;) {
        if (condition())
            return ::testing::AssertionSuccess();
        if (clock.elapsed() >= timeout.count())
            return ::testing::AssertionFailure() << what << ": did not happen within " << Span(timeout);
        // Processes events for the polling period (returns early when there are none).
        QTest::qWait(static_cast<int>(kPollStep.count()));
    }
}

::testing::AssertionResult WaitExposed(QWidget* window)
{
    return WaitFor(Describe(window) + " is on the screen", [window] {
        return window->windowHandle() != nullptr && window->windowHandle()->isExposed();
    });
}

::testing::AssertionResult Activate(QWidget* window)
{
    constexpr qint64 kRepeatRequestMs = 1000;
    QElapsedTimer sinceRequest;
    return WaitFor(Describe(window) + " is the active window", [&] {
        if (window->isActiveWindow())
            return true;
        if (!sinceRequest.isValid() || sinceRequest.elapsed() >= kRepeatRequestMs) {
            window->activateWindow();
            sinceRequest.start();
        }
        return false;
    });
}

::testing::AssertionResult WaitExposedAndActive(QWidget* window)
{
    if (auto exposed = WaitExposed(window); !exposed)
        return exposed;
    return Activate(window);
}

void DeliverPendingEvents()
{
    // Three rounds: events posted by the handlers of the events before them are
    // delivered as well.
    for (int round = 0; round < 3; ++round) {
        RoundTripToWindowSystem();
        QObject marker;
        bool delivered = false;
        QMetaObject::invokeMethod(
            &marker, [&delivered] { delivered = true; }, Qt::QueuedConnection);
        // Posted events are delivered in order: the marker comes after every event
        // posted before it. It cannot fail to come while events are processed.
        const auto arrived = WaitFor("a posted event is delivered", [&delivered] { return delivered; });
        EXPECT_TRUE(arrived);
    }
}

::testing::AssertionResult FinishProcess(QProcess& process, const std::string& what,
                                         std::chrono::milliseconds timeout)
{
    if (process.state() == QProcess::NotRunning || process.waitForFinished(static_cast<int>(timeout.count())))
        return ::testing::AssertionSuccess();
    process.kill();
    process.waitForFinished(static_cast<int>(kPatience.count()));
    return ::testing::AssertionFailure()
           << what << ": did not happen within " << Span(timeout) << " (the process was killed)";
}

}  // namespace test_support
