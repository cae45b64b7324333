#pragma once
// Answering the program's real file dialogs the way a user does: through the
// dialog's own widgets, once the dialog is up. The dialogs run their own modal
// event loops, so every answer is armed before the call that opens the dialog
// and carried out from inside that loop.

#include <QApplication>
#include <QFileDialog>
#include <QString>
#include <QTimer>
#include <QWidget>
#include <functional>
#include <memory>

namespace test_support {

// Runs action on the next modal widget of type W once it is shown. The action
// runs inside the dialog's own event loop. Returns a flag set once it has run.
template <class W = QWidget>
std::shared_ptr<bool> WhenModal(std::function<void(W*)> action)
{
    auto done = std::make_shared<bool>(false);
    auto* timer = new QTimer(qApp);  // deleted once it has fired, or with the application
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, timer, [timer, done, action] {
        auto* widget = qobject_cast<W*>(QApplication::activeModalWidget());
        if (*done || !widget || !widget->isVisible())
            return;
        *done = true;
        timer->stop();
        timer->deleteLater();
        action(widget);
    });
    timer->start();
    return done;
}

// What a file dialog showed when it came up.
struct DialogSeen {
    QString title;
    QString directory;  // canonical path
    QString fileName;   // text of the name field
    QString filter;     // the selected filter entry as shown
    bool fileMustExist = true;
};

DialogSeen Inspect(QFileDialog* dialog);

// Types name into the dialog's name field, replacing what it holds, key by key
// (characters outside ASCII arrive as a keyboard layout delivers them). Returns
// an empty string, or what kept the typing from reaching the field.
QString TypeName(QFileDialog* dialog, const QString& name);
// TypeName, then Enter; a failure to type is a test failure.
void TypeAndAccept(QFileDialog* dialog, const QString& name);
// Enter in the name field: the proposed name is accepted.
void AcceptProposedName(QFileDialog* dialog);
// Escape, as a user gives up.
void Cancel(QWidget* dialog);

// The answer to the next file dialog, filled in while the dialog is handled
// and complete once it has closed.
struct DialogAnswer {
    bool seen = false;       // a file dialog was shown
    QString title;           // its window title
    QString proposedName;    // the name in its file name box when it opened
    bool cancelled = false;  // it had to be cancelled with Escape
    QString problem;         // what went wrong in answering it; empty when nothing did
};

// Arms the answer for the next file dialog and returns at once: once the dialog
// is up, typedName is typed into its name box and Return pressed. A dialog that
// stays open after that (it does for a folder: Return opens the folder) is then
// cancelled with Escape, as the user would give up. No dialog within the tests'
// patience is reported as a problem.
std::shared_ptr<const DialogAnswer> AnswerNextFileDialog(const QString& typedName);

}  // namespace test_support
