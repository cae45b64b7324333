#pragma once
// Helpers for tests that drive real windows and dialogs: an application per
// test, and answering the next modal dialog through its own widgets. Waiting is
// done with the shared helpers of support/wait.h.

#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QCompleter>
#include <QLineEdit>
#include <QPushButton>
#include <QDir>
#include <QFileDialog>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <functional>
#include <memory>

#include "platform/vcl.h"
#include "support/modal_watchdog.h"
#include "support/wait.h"

namespace gui_test {

using test_support::WaitFor;

// Runs action on the next modal widget of type W once it is shown. The action
// runs inside the dialog's own event loop. Returns a flag set once it has run.
template <class W = QWidget>
std::shared_ptr<bool> WhenModal(std::function<void(W*)> action)
{
    auto done = std::make_shared<bool>(false);
    auto* timer = new QTimer(qApp);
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

// What the palette dialog showed when it came up.
struct DialogSeen {
    QString title;
    QString directory;
    QString fileName;  // text of the name field
    QString filter;    // the selected filter entry as shown
    bool fileMustExist = true;
};

inline DialogSeen Inspect(QFileDialog* dialog)
{
    DialogSeen seen;
    seen.title = dialog->windowTitle();
    seen.directory = QDir(dialog->directory()).canonicalPath();
    if (auto* edit = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit")))
        seen.fileName = edit->text();
    if (auto* combo = dialog->findChild<QComboBox*>(QStringLiteral("fileTypeCombo")))
        seen.filter = combo->currentText();
    seen.fileMustExist = dialog->fileMode() == QFileDialog::ExistingFile;
    return seen;
}

// Types name into the dialog's name field (replacing what it holds) and
// accepts with Enter.
inline void TypeAndAccept(QFileDialog* dialog, const QString& name)
{
    auto* edit = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    ASSERT_NE(edit, nullptr);
    // Without a window manager nothing activates the dialog; a user's typing
    // goes to the focused field of the active window.
    EXPECT_TRUE(test_support::Activate(dialog));
    edit->setFocus();
    EXPECT_TRUE(WaitFor("the dialog's name field has the focus", [&] { return edit->hasFocus(); }));
    // Typing over the selection: the field never becomes empty on the way,
    // which would select the directory itself in the dialog's view.
    edit->selectAll();
    QTest::keyClicks(edit, name);
    if (edit->completer() && edit->completer()->popup()->isVisible())
        edit->completer()->popup()->hide();
    QTest::keyClick(edit, Qt::Key_Return);
}

inline void Cancel(QWidget* dialog)
{
    QTest::keyClick(dialog, Qt::Key_Escape);
}

// One application object per test, and a fresh current directory.
class GuiTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir_.isValid());
        previous_ = QDir::currentPath();
        QDir::setCurrent(dir_.path());
        application_ = std::make_unique<TApplication>();
        application_->Initialize();
        watchdog_ = std::make_unique<test_support::ModalWatchdog>();
    }

    void TearDown() override
    {
        watchdog_.reset();
        application_.reset();
        QDir::setCurrent(previous_);
    }

    QString Path(const QString& name) const
    {
        return QDir(dir_.path()).canonicalPath() + QLatin1Char('/') + name;
    }
    QString DirPath() const { return QDir(dir_.path()).canonicalPath(); }

    std::unique_ptr<TApplication> application_;

private:
    std::unique_ptr<test_support::ModalWatchdog> watchdog_;
    QTemporaryDir dir_;
    QString previous_;
};

}  // namespace gui_test
