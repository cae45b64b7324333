#include "file_dialog.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCompleter>
#include <QFileDialog>
#include <QLineEdit>
#include <QPointer>
#include <QTest>
#include <QTimer>

#include <memory>

namespace drive {
namespace {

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

// Polls for the dialog (it runs its own modal loop, so the poll fires inside it).
void Poll(const QString& typedName, const std::shared_ptr<DialogAnswer>& answer, int attempt)
{
    QFileDialog* dialog = OpenFileDialog();
    if (dialog == nullptr || !dialog->isVisible()) {
        if (attempt < 1000)
            QTimer::singleShot(10, qApp,
                               [answer, typedName, attempt] { Poll(typedName, answer, attempt + 1); });
        return;
    }
    DialogAnswer& result = *answer;
    auto* edit = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    result.seen = true;
    result.title = dialog->windowTitle();
    result.proposedName = edit != nullptr ? edit->text() : QString();
    if (edit == nullptr) {
        dialog->reject();
        result.cancelled = true;
        return;
    }
    // Without a window manager nothing activates the dialog; a user's typing goes
    // to the focused field of the active window.
    dialog->activateWindow();
    if (!QTest::qWaitForWindowActive(dialog))
        result.cancelled = true;  // typing would go nowhere: reported as not accepted
    edit->setFocus();
    // Typing over the selection: the field never becomes empty on the way (an
    // empty field selects the dialog's folder itself).
    edit->selectAll();
    Type(edit, typedName);
    if (edit->completer() != nullptr && edit->completer()->popup()->isVisible())
        edit->completer()->popup()->hide();
    QTest::keyClick(edit, Qt::Key_Return);
    // Still open a moment later: the name was not accepted (a folder); give up.
    QTimer::singleShot(300, qApp, [answer, still = QPointer<QFileDialog>(dialog)] {
        if (still != nullptr && still->isVisible()) {
            answer->cancelled = true;
            QTest::keyClick(still, Qt::Key_Escape);
        }
    });
}

}  // namespace

std::shared_ptr<const DialogAnswer> AnswerNextFileDialog(const QString& typedName)
{
    auto answer = std::make_shared<DialogAnswer>();
    QTimer::singleShot(0, qApp, [answer, typedName] { Poll(typedName, answer, 0); });
    return answer;
}

}  // namespace drive
