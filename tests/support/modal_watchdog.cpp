/*
 * A repeating timer, which also fires inside a dialog's own event loop, has Look compare the
 * active modal widget with the one seen last and measure how long it has stayed the same.
 */
#include "support/modal_watchdog.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>

namespace test_support {

ModalWatchdog::ModalWatchdog(std::chrono::milliseconds patience) : patience_(patience)
{
    timer_.setInterval(100);
    QObject::connect(&timer_, &QTimer::timeout, [this] { Look(); });
    timer_.start();
}

void ModalWatchdog::Look()
{
    QWidget* modal = QApplication::activeModalWidget();
    if (modal == nullptr || !modal->isVisible()) {
        watched_ = nullptr;
        return;
    }
    if (modal != watched_) {
        watched_ = modal;
        since_.start();
        return;
    }
    if (since_.elapsed() < patience_.count())
        return;
    ADD_FAILURE() << "the dialog \"" << modal->windowTitle().toStdString() << "\" was still open after "
                  << patience_.count() / 1000 << " s: closed so that the test ends";
    // Cleared before closing, so that a widget that stays open is timed afresh, not reported at
    // every tick.
    watched_ = nullptr;
    if (auto* dialog = qobject_cast<QDialog*>(modal))
        dialog->reject();
    else
        modal->close();
}

}  // namespace test_support
