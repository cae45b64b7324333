// Copying the picture through the real window, read back from the clipboard by
// another program (xclip), as a user pastes it elsewhere.

#include <gtest/gtest.h>

#include <QProcess>
#include <QTest>

#include "picture_window.h"

namespace picture_test {
namespace {

using test_support::WaitFor;

// Another program reads the clipboard while this one runs and serves it.
QImage ClipboardPng()
{
    QProcess xclip;
    xclip.start(QStringLiteral("xclip"),
                {QStringLiteral("-selection"), QStringLiteral("clipboard"), QStringLiteral("-t"),
                 QStringLiteral("image/png"), QStringLiteral("-o")});
    if (!xclip.waitForStarted(10000)) {
        ADD_FAILURE() << "xclip did not start (installed by scripts/deps.sh)";
        return {};
    }
    // Our own event loop answers xclip's request for the data meanwhile.
    const auto ended = WaitFor("xclip ended", [&] { return xclip.state() == QProcess::NotRunning; });
    if (!ended) {
        xclip.kill();
        xclip.waitForFinished(5000);
        ADD_FAILURE() << ended.message();
        return {};
    }
    EXPECT_EQ(xclip.exitCode(), 0) << xclip.readAllStandardError().toStdString();
    return QImage::fromData(xclip.readAllStandardOutput(), "PNG");
}

TEST_F(PictureWindowTest, CtrlCAndCopyPictureInTheMenuPutThePictureOnTheClipboard)
{
    RunSweepsThenEnd(200);
    PressCtrl(Qt::Key_C);
    const QImage first = ClipboardPng();
    ASSERT_EQ(first.size(), QSize(kWidth, kHeight));
    const QImage shownFirst = Shown();
    EXPECT_EQ(Difference(AsRgb(first), shownFirst), "");

    // Stop leaves the grid alone; the menu copies that.
    ClickStop();
    Choose({QStringLiteral("Copy Picture")});
    const QImage second = ClipboardPng();
    EXPECT_EQ(Difference(AsRgb(second), Shown()), "");
    EXPECT_NE(Difference(AsRgb(second), shownFirst), "") << "the clipboard still holds the first picture";
}

}  // namespace
}  // namespace picture_test
