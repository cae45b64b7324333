#include "platform/message_wait.h"

#include <QCoreApplication>
#include <QSocketNotifier>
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

void WaitForMessagesOrData(int fd, std::chrono::steady_clock::time_point until)
{
    const auto left = until - std::chrono::steady_clock::now();
    if (left <= std::chrono::steady_clock::duration::zero()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents);
        return;
    }
    QTimer wake;
    wake.setTimerType(Qt::PreciseTimer);
    wake.setSingleShot(true);
    wake.start(std::chrono::ceil<std::chrono::milliseconds>(left));
    WaitForMessagesOrData(fd);
}

void WaitForMessagesOrData(int fd)
{
    // Data arriving is a message too: the notifier's activation ends the sleep.
    // It is disabled once it has fired, so that data left unread does not fire
    // it again within this pass.
    QSocketNotifier data(fd, QSocketNotifier::Read);
    QObject::connect(&data, &QSocketNotifier::activated, &data, [&data] { data.setEnabled(false); });
    QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
}
