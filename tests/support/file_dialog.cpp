#include "support/file_dialog.h"

#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QComboBox>
#include <QCompleter>
#include <QDeadlineTimer>
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QPointer>
#include <QTest>

#include "support/wait.h"

namespace test_support {
namespace {

QLineEdit* NameField(QFileDialog* dialog)
{
    return dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
}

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
    auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
    if (dialog == nullptr || !dialog->isVisible()) {
        if (deadline.hasExpired())
            answer->problem = QStringLiteral("no file dialog came up");
        else
            QTimer::singleShot(kPollStep, qApp,
                               [answer, typedName, deadline] { Poll(typedName, answer, deadline); });
        return;
    }
    DialogAnswer& result = *answer;
    result.seen = true;
    result.title = dialog->windowTitle();
    if (QLineEdit* edit = NameField(dialog))
        result.proposedName = edit->text();
    if (const QString problem = TypeName(dialog, typedName); !problem.isEmpty()) {
        result.problem = problem;
        result.cancelled = true;  // typing went nowhere: reported as not accepted
        if (NameField(dialog) == nullptr) {
            dialog->reject();
            return;
        }
    }
    const QString typedPath = QDir(dialog->directory()).absoluteFilePath(typedName);
    QTest::keyClick(NameField(dialog), Qt::Key_Return);
    Settle(answer, dialog, typedPath, QDeadlineTimer(kPatience));
}

}  // namespace

DialogSeen Inspect(QFileDialog* dialog)
{
    DialogSeen seen;
    seen.title = dialog->windowTitle();
    seen.directory = QDir(dialog->directory()).canonicalPath();
    if (QLineEdit* edit = NameField(dialog))
        seen.fileName = edit->text();
    if (auto* combo = dialog->findChild<QComboBox*>(QStringLiteral("fileTypeCombo")))
        seen.filter = combo->currentText();
    seen.fileMustExist = dialog->fileMode() == QFileDialog::ExistingFile;
    return seen;
}

QString TypeName(QFileDialog* dialog, const QString& name)
{
    QLineEdit* edit = NameField(dialog);
    if (edit == nullptr)
        return QStringLiteral("the dialog has no file name box");
    QString problem;
    // Without a window manager nothing activates the dialog; a user's typing
    // goes to the focused field of the active window.
    if (const auto active = Activate(dialog); !active)
        problem = QString::fromStdString(active.message());
    edit->setFocus();
    if (const auto focused =
            WaitFor("the dialog's name field has the focus", [&] { return edit->hasFocus(); });
        !focused && problem.isEmpty())
        problem = QString::fromStdString(focused.message());
    // Typing over the selection: the field never becomes empty on the way,
    // which would select the dialog's folder itself in its view.
    edit->selectAll();
    Type(edit, name);
    if (edit->completer() != nullptr && edit->completer()->popup()->isVisible())
        edit->completer()->popup()->hide();
    return problem;
}

void TypeAndAccept(QFileDialog* dialog, const QString& name)
{
    const QString problem = TypeName(dialog, name);
    EXPECT_TRUE(problem.isEmpty()) << problem.toStdString();
    if (QLineEdit* edit = NameField(dialog))
        QTest::keyClick(edit, Qt::Key_Return);
}

void AcceptProposedName(QFileDialog* dialog)
{
    QLineEdit* edit = NameField(dialog);
    QTest::keyClick(edit != nullptr ? static_cast<QWidget*>(edit) : dialog, Qt::Key_Return);
}

void Cancel(QWidget* dialog)
{
    QTest::keyClick(dialog, Qt::Key_Escape);
}

std::shared_ptr<const DialogAnswer> AnswerNextFileDialog(const QString& typedName)
{
    auto answer = std::make_shared<DialogAnswer>();
    const QDeadlineTimer deadline(kPatience);
    QTimer::singleShot(0, qApp, [answer, typedName, deadline] { Poll(typedName, answer, deadline); });
    return answer;
}

}  // namespace test_support
