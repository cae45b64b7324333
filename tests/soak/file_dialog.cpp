#include "file_dialog.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCompleter>
#include <QDeadlineTimer>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QPointer>
#include <QTest>
#include <QTimer>

#include <memory>

#include "support/wait.h"

namespace drive {
namespace {

constexpr auto kPollStep = test_support::kPollStep;

QFileDialog* OpenFileDialog()
{
    return qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
}

// Types text key by key; characters outside ASCII arrive as a keyboard layout
// delivers them, as text on a key the toolkit does not name.
void Type(QWidget* widget, const QString& text)
{
    for (const QChar c : text) {
        if (c.unicode() < 128) {
            QTest::keyClick(widget, static_cast<char>(c.unicode()));
        } else {
            QTest::sendKeyEvent(QTest::Press, widget, Qt::Key_unknown, QString(c), Qt::NoModifier);
            QTest::sendKeyEvent(QTest::Release, widget, Qt::Key_unknown, QString(c), Qt::NoModifier);
        }
    }
}

QString Canonical(const QString& path)
{
    return QFileInfo(path).canonicalFilePath();
}

// After Return the dialog has either closed (the name was accepted) or stays
// open showing the folder that was typed (Return opens a folder). Waits for one
// of the two; a dialog still open then is cancelled with Escape.
void Settle(const std::shared_ptr<DialogAnswer>& answer, const QPointer<QFileDialog>& dialog,
            const QString& typedPath, const QDeadlineTimer& deadline)
{
    if (dialog == nullptr || !dialog->isVisible())
        return;
    const QString folder = Canonical(typedPath);
    const bool openedFolder = !folder.isEmpty() && Canonical(dialog->directory().absolutePath()) == folder;
    if (!openedFolder) {
        if (!deadline.hasExpired()) {
            QTimer::singleShot(kPollStep, qApp, [answer, dialog, typedPath, deadline] {
                Settle(answer, dialog, typedPath, deadline);
            });
            return;
        }
        answer->problem =
            QStringLiteral("after Return the dialog neither closed nor showed the typed folder");
    }
    answer->cancelled = true;
    QTest::keyClick(dialog, Qt::Key_Escape);
}

// Polls for the dialog (it runs its own modal loop, so the poll fires inside it).
void Poll(const QString& typedName, const std::shared_ptr<DialogAnswer>& answer,
          const QDeadlineTimer& deadline)
{
    QFileDialog* dialog = OpenFileDialog();
    if (dialog == nullptr || !dialog->isVisible()) {
        if (deadline.hasExpired())
            answer->problem = QStringLiteral("no file dialog came up");
        else
            QTimer::singleShot(kPollStep, qApp,
                               [answer, typedName, deadline] { Poll(typedName, answer, deadline); });
        return;
    }
    DialogAnswer& result = *answer;
    auto* edit = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    result.seen = true;
    result.title = dialog->windowTitle();
    result.proposedName = edit != nullptr ? edit->text() : QString();
    if (edit == nullptr) {
        result.problem = QStringLiteral("the dialog has no file name box");
        dialog->reject();
        result.cancelled = true;
        return;
    }
    // Without a window manager nothing activates the dialog; a user's typing goes
    // to the focused field of the active window.
    if (const auto active = test_support::Activate(dialog); !active) {
        result.problem = QString::fromStdString(active.message());
        result.cancelled = true;  // typing would go nowhere: reported as not accepted
    }
    edit->setFocus();
    // Typing over the selection: the field never becomes empty on the way (an
    // empty field selects the dialog's folder itself).
    edit->selectAll();
    const QString typedPath = QDir(dialog->directory()).absoluteFilePath(typedName);
    Type(edit, typedName);
    if (edit->completer() != nullptr && edit->completer()->popup()->isVisible())
        edit->completer()->popup()->hide();
    QTest::keyClick(edit, Qt::Key_Return);
    Settle(answer, dialog, typedPath, QDeadlineTimer(test_support::kPatience));
}

}  // namespace

std::shared_ptr<const DialogAnswer> AnswerNextFileDialog(const QString& typedName)
{
    auto answer = std::make_shared<DialogAnswer>();
    const QDeadlineTimer deadline(test_support::kPatience);
    QTimer::singleShot(0, qApp, [answer, typedName, deadline] { Poll(typedName, answer, deadline); });
    return answer;
}

}  // namespace drive
