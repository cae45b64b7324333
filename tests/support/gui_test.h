#pragma once
// The fixture of tests that drive real windows and dialogs: an application per
// test in a fresh current directory, with a watchdog for dialogs left open. The
// namespace also names the dialog answers (support/file_dialog.h) and the waits
// (support/wait.h) that these tests use, by their short names.

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

#include "platform/vcl.h"
#include "support/file_dialog.h"
#include "support/modal_watchdog.h"
#include "support/wait.h"

namespace gui_test {

using test_support::Cancel;
using test_support::DialogSeen;
using test_support::Inspect;
using test_support::TypeAndAccept;
using test_support::WaitFor;
using test_support::WhenModal;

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
