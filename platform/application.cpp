#include <QApplication>
#include <QElapsedTimer>
#include <QMessageBox>
#include <iostream>
#include <utility>

#include "platform/detail/control_widget.h"
#include "platform/detail/toolkit_messages.h"
#include "platform/detail/toolkit_types.h"
#include "platform/application.h"

TApplication* Application = nullptr;

struct TApplication::Toolkit {
    // The toolkit keeps references to these for the application's life.
    int argc = 1;
    char name[9] = "varnello";
    char* argv[2] = {name, nullptr};
    std::unique_ptr<QApplication> app;
    QElapsedTimer sincePoll;  // since ProcessMessages last polled the window system
};

TApplication::TApplication() : TComponent(nullptr), toolkit_(std::make_unique<Toolkit>())
{
    Application = this;
}

TApplication::~TApplication()
{
    // Forms and their controls go before the toolkit they are made of.
    DestroyComponents();
    toolkit_.reset();
    if (Application == this)
        Application = nullptr;
}

void TApplication::Initialize()
{
    if (toolkit_->app || QApplication::instance())
        return;
    vcl_detail::FilterToolkitMessages(toolkit_->name);
    toolkit_->app = std::make_unique<QApplication>(toolkit_->argc, toolkit_->argv);
    // Closing the main form ends the loop through Terminate, nothing else.
    QApplication::setQuitOnLastWindowClosed(false);
}

void TApplication::FormCreated(TForm& form)
{
    if (!mainForm_)
        mainForm_ = &form;
    if (!form.DoCreate() && mainForm_ == &form)
        Terminate();
}

void TApplication::Run()
{
    if (!mainForm_ || terminated_)
        return;
    mainForm_->Show();
    running_ = true;
    QApplication::exec();
    running_ = false;
}

void TApplication::ProcessMessages()
{
    // A caller's busy loop may call this thousands of times a second, and asking
    // the window system for new input costs microseconds each time. Events
    // already queued in the program (repaints, posted input) are always
    // dispatched; the window system is polled, and timers run, at most every 250
    // microseconds, far below what a user could notice.
    constexpr qint64 kPollIntervalNs = 250'000;
    if (!toolkit_->sincePoll.isValid() || toolkit_->sincePoll.nsecsElapsed() >= kPollIntervalNs) {
        QCoreApplication::processEvents(QEventLoop::AllEvents);
        toolkit_->sincePoll.start();
    } else {
        QCoreApplication::sendPostedEvents();
    }
}

void TApplication::Terminate()
{
    terminated_ = true;
    // exit() asks the running loop to end; it does so once control is back
    // in the loop, i.e. after the handler that is running has returned.
    if (running_)
        QCoreApplication::exit(0);
}

void TApplication::ShowException(const Exception& exception)
{
    AnsiString text = exception.Message;
    if (!text.empty() && text.back() != '.')
        text += '.';
    if (!QApplication::instance()) {
        std::cerr << text << '\n';
        return;
    }
    QWidget* parent = QApplication::activeWindow();
    if (!parent && mainForm_ && vcl_detail::WidgetOf(*mainForm_)->isVisible())
        parent = vcl_detail::WidgetOf(*mainForm_);
    QMessageBox box(QMessageBox::Critical, QStringLiteral("Varnello"), vcl_detail::ToQString(text),
                    QMessageBox::Ok, parent);
    box.exec();
}

void TApplication::HandleException(std::exception_ptr error) noexcept
{
    try {
        try {
            std::rethrow_exception(std::move(error));
        } catch (const Exception& e) {
            ShowException(e);
        } catch (const std::exception& e) {
            ShowException(Exception(e.what()));
        } catch (...) {
            ShowException(Exception("Unknown exception"));
        }
    } catch (...) {
        // Showing failed as well: nothing is left to report it with.
    }
}
