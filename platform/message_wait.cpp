#include "platform/message_wait.h"

#include <QCoreApplication>
#include <QTimer>

void WaitForMessages(std::chrono::steady_clock::time_point until)
{
    const auto left = until - std::chrono::steady_clock::now();
    if (left <= std::chrono::steady_clock::duration::zero()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents);
        return;
    }
    // A timer event is a message too: it ends the sleep at `until` at the latest.
    QTimer wake;
    wake.setTimerType(Qt::PreciseTimer);
    wake.setSingleShot(true);
    wake.start(std::chrono::ceil<std::chrono::milliseconds>(left));
    QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
}
