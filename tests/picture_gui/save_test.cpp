// Saving the picture through the real window: Ctrl+S and the context menu, the
// real save dialog and its questions, a folder that cannot be written, and a
// save while sweeps run.

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QDateTime>
#include <QFileDialog>
#include <QMessageBox>
#include <QRegularExpression>
#include <QTest>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "support/failing_fsync.h"
#include "support/file_permissions.h"
#include "support/process.h"
#include "picture_window.h"
#include "app/window/stop_flag.h"
#include "app/window/sweep_loop.h"

namespace picture_test {
namespace {

using test_support::WaitFor;
using test_support::WhenModal;

// Every expectation here runs after the dialog has closed, so the handler copies what it needs
// into seen_ while the dialog is still open.
TEST_F(PictureWindowTest, CtrlSSavesThePictureAsShownUnderTheProposedNameInPictures)
{
    RunSweepsThenEnd(300);
    // The time is taken on both sides of the key press, so the stamp in the proposed name must lie
    // between the two. The digits have a fixed width and run from year to second, so comparing the
    // strings compares the times.
    const QString before = QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    // The handler is set up before the key press because PressCtrl comes back only once the dialog
    // is done with; the flag it returns is read straight after.
    const std::shared_ptr<bool> answered = WhenModal<QFileDialog>([this](QFileDialog* dialog) {
        seen_ = test_support::Inspect(dialog);
        // Return accepts the proposed name as it stands.
        test_support::TypeAndAccept(dialog, test_support::Inspect(dialog).fileName);
    });
    PressCtrl(Qt::Key_S);
    const QString after = QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    ASSERT_TRUE(*answered) << "no save dialog";

    EXPECT_EQ(seen_.title, QStringLiteral("Save Picture As"));
    EXPECT_EQ(seen_.directory.toStdString(), Pictures().string());
    EXPECT_TRUE(seen_.filter.startsWith(QStringLiteral("PNG pictures"))) << seen_.filter.toStdString();
    const QRegularExpressionMatch match =
        QRegularExpression(QStringLiteral("^varnello-(\\d{8}-\\d{6})\\.png$")).match(seen_.fileName);
    // Fatal, since the two comparisons below read the captured stamp, which is empty without a
    // match.
    ASSERT_TRUE(match.hasMatch()) << seen_.fileName.toStdString();
    EXPECT_GE(match.captured(1), before);
    EXPECT_LE(match.captured(1), after);

    // The whole listing is compared, so a second file left beside the picture would fail the test
    // as well.
    EXPECT_EQ(Listing(Pictures()), std::vector<std::string>{seen_.fileName.toStdString()});
    const QImage saved(QString::fromStdString((Pictures() / seen_.fileName.toStdString()).string()), "PNG");
    EXPECT_EQ(saved.size(), QSize(kWidth, kHeight));
    EXPECT_EQ(Difference(AsRgb(saved), Shown()), "");
}

TEST_F(PictureWindowTest, SavePictureAsInTheContextMenuSavesTheSamePicture)
{
    RunSweepsThenEnd(150);
    const std::shared_ptr<bool> answered = AnswerSaveDialog(QStringLiteral("from-menu.png"));
    // The item is named without its access key mark and its shortcut, although the action's own
    // text carries both.
    Choose({QStringLiteral("Save Picture As\u2026")});
    ASSERT_TRUE(*answered) << "no save dialog";
    const QImage saved(QString::fromStdString((Pictures() / "from-menu.png").string()), "PNG");
    EXPECT_EQ(Difference(AsRgb(saved), Shown()), "");
}

TEST_F(PictureWindowTest, NamesThatDoNotEndInPngGetItAppended)
{
    struct Case {
        const char* typed;
        const char* written;
    };
    // An ending in capitals counts as png and stays as typed, another extension is kept with .png
    // after it, and a final dot is not dropped, which gives two dots in "trailing..png".
    const Case cases[] = {
        {"plain", "plain.png"},           {"upper.PNG", "upper.PNG"},     {"photo.jpg", "photo.jpg.png"},
        {"two.dots.png", "two.dots.png"}, {"trailing.", "trailing..png"},
    };
    // One picture serves all five saves. The files pile up in the folder, so each pass checks the
    // new name together with those before it.
    RunSweepsThenEnd(40);
    std::vector<std::string> expected;
    for (const Case& c : cases) {
        SaveWithKeys(QString::fromUtf8(c.typed));
        expected.emplace_back(c.written);
        // Vectors compare in order, so the names are sorted again after each addition: after the
        // third case the list is photo.jpg.png, plain.png, upper.PNG.
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(Listing(Pictures()), expected) << "typed " << c.typed;
    }
}

// The dialog asks before it replaces a file, about the name that gets written
// (here with .png appended), and replaces it only when told yes.
TEST_F(PictureWindowTest, AnExistingFileIsReplacedOnlyAfterTheDialogAsks)
{
    RunSweepsThenEnd(60);
    const fs::path old = Pictures() / "old.png";
    // Plain text does not load as a PNG, so a null image further down means the file was not
    // replaced. The temporary stream closes at the end of this statement, so the text is on file
    // before the dialog opens.
    std::ofstream(old) << "an earlier file";

    // No has to come first: it leaves the text file in place for the second pass to ask about
    // again.
    for (const QMessageBox::StandardButton answer : {QMessageBox::No, QMessageBox::Yes}) {
        QString question;
        bool dialogStayed = false;
        const std::shared_ptr<bool> answered = WhenModal<QFileDialog>([&](QFileDialog* dialog) {
            // Set up inside the dialog's handler and before the name is accepted, because
            // accepting it is what brings the question up.
            WhenModal<QMessageBox>([&](QMessageBox* box) {
                question = box->text();
                QTest::mouseClick(box->button(answer), Qt::LeftButton);
            });
            test_support::TypeAndAccept(dialog, QStringLiteral("old"));
            dialogStayed = WaitFor("the replace question is asked", [&] { return !question.isEmpty(); }) &&
                           dialog->isVisible();
            // After No the file dialog is still open and would keep PressCtrl from returning, so
            // it is cancelled; after Yes it has closed by itself.
            if (dialogStayed)
                test_support::Cancel(dialog);
        });
        PressCtrl(Qt::Key_S);
        ASSERT_TRUE(*answered);
        EXPECT_TRUE(question.contains(QStringLiteral("old.png"))) << question.toStdString();
        EXPECT_TRUE(question.contains(QStringLiteral("already exists"))) << question.toStdString();
        EXPECT_EQ(Listing(Pictures()), std::vector<std::string>{"old.png"});
        const QImage now(QString::fromStdString(old.string()), "PNG");
        if (answer == QMessageBox::No) {
            EXPECT_TRUE(dialogStayed) << "after No the dialog stays for another name";
            EXPECT_TRUE(now.isNull()) << "replaced although told not to";
        } else {
            EXPECT_EQ(Difference(AsRgb(now), Shown()), "");
        }
    }
}

TEST_F(PictureWindowTest, AFolderThatCannotBeWrittenGetsAMessageAndNoFile)
{
    RunSweepsThenEnd(80);
    const fs::path locked = Pictures() / "locked";
    fs::create_directory(locked);
    // Read and execute let the folder be listed and entered, but without write no file can be
    // created in it.
    fs::permissions(locked, fs::perms::owner_read | fs::perms::owner_exec);
    const RespectFilePermissions permissions;
    // A process with root's privileges can pass over the mode bits, so a probe file shows first
    // that writing really fails here.
    ASSERT_FALSE(std::ofstream(locked / "probe").is_open())
        << "the folder can be written: the test proves nothing";

    QString message;
    QString title;
    const std::shared_ptr<bool> answered = WhenModal<QFileDialog>([&](QFileDialog* dialog) {
        WhenModal<QMessageBox>([&](QMessageBox* box) {
            message = box->text();
            title = box->windowTitle();
            QTest::keyClick(box, Qt::Key_Return);
        });
        // The relative path is resolved from the folder the dialog opens in, Pictures, which leads
        // into the locked one.
        test_support::TypeAndAccept(dialog, QStringLiteral("locked/shot.png"));
    });
    PressCtrl(Qt::Key_S);
    ASSERT_TRUE(*answered);
    EXPECT_EQ(title, QStringLiteral("Varnello"));
    EXPECT_TRUE(message.contains(QString::fromStdString((locked / "shot.png").string())))
        << message.toStdString();
    EXPECT_TRUE(message.contains(QStringLiteral("Permission denied"))) << message.toStdString();
    EXPECT_TRUE(Listing(locked).empty()) << "a partial file was left";
    // Without write permission for the owner, entries in the folder could not be deleted.
    fs::permissions(locked, fs::perms::owner_all);
}

// Run in a fresh process whose every fsync fails (see the test after it): the
// picture saved over an earlier file, the replace question answered yes. The
// save fails with the system's reason, the earlier file keeps its bytes and no
// temporary file is left.
constexpr char kUnflushedChild[] = "VARNELLO_TEST_UNFLUSHED";

TEST_F(PictureWindowTest, ChildSaveWhoseDataCannotBeFlushed)
{
    if (!std::getenv(kUnflushedChild))
        GTEST_SKIP() << "run by ASaveWhoseDataCannotBeFlushedFailsAndKeepsTheEarlierFile";
    RunSweepsThenEnd(60);
    const fs::path kept = Pictures() / "kept.png";
    std::ofstream(kept) << "an earlier file";

    QString message;
    const std::shared_ptr<bool> answered = WhenModal<QFileDialog>([&](QFileDialog* dialog) {
        // Three windows follow one another: the file dialog, the replace question and the failure
        // message. Each handler is set up before the action that opens the next window.
        WhenModal<QMessageBox>([&](QMessageBox* question) {
            WhenModal<QMessageBox>([&](QMessageBox* box) {
                message = box->text();
                QTest::keyClick(box, Qt::Key_Return);
            });
            QTest::mouseClick(question->button(QMessageBox::Yes), Qt::LeftButton);
        });
        test_support::TypeAndAccept(dialog, QStringLiteral("kept.png"));
    });
    PressCtrl(Qt::Key_S);
    ASSERT_TRUE(*answered) << "no save dialog";
    EXPECT_TRUE(message.contains(QString::fromStdString(kept.string()))) << message.toStdString();
    EXPECT_TRUE(message.contains(QStringLiteral("Input/output error"))) << message.toStdString();
    EXPECT_EQ(Listing(Pictures()), std::vector<std::string>{"kept.png"});
    std::ifstream in(kept);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_TRUE(text == "an earlier file") << "the earlier file was replaced";
}

TEST(PictureProgramTest, ASaveWhoseDataCannotBeFlushedFailsAndKeepsTheEarlierFile)
{
    process::Options child;
    // The link leads to this same test binary, and the filter limits the new process to the one
    // test.
    child.arguments = {fs::read_symlink("/proc/self/exe").string(),
                       "--gtest_filter=PictureWindowTest.ChildSaveWhoseDataCannotBeFlushed"};
    child.environment[kUnflushedChild] = "1";
    test_support::FailEveryFsync(child, VARNELLO_FSYNC_FAILS);
    const process::Result result = process::Run(child, 180s);
    ASSERT_TRUE(result.finished) << "the child did not finish";
    EXPECT_EQ(result.exitStatus, 0) << result.out << result.err;
    // A skipped test also exits with 0, so the exit status alone would not show that the child saw
    // its variable and ran; the count of passed tests does.
    EXPECT_NE(result.out.find("[  PASSED  ] 1 test"), std::string::npos) << result.out;
}

// Ctrl+S while sweeps run: the dialog comes from the loop's message pump, the
// loop holds while it is open, goes on after it closes, and Stop still works.
TEST_F(PictureWindowTest, SavingWhileSweepsRunHoldsTheLoopUntilTheDialogCloses)
{
    bool fromThePump = false;
    std::int32_t atOpen = -1;
    QImage shownAtOpen;
    std::int32_t afterSave = -1;
    int phase = 0;
    // The callback moves through the phases while the loop runs: 0 waits for 30 sweeps and saves,
    // 1 waits for 100 more and clicks Stop, 2 is the end. True asks for more sweeps.
    RunWhile([&] {
        switch (phase) {
        case 0:
            if (SweepCount < 30)
                return true;
            AnswerSaveDialog(QStringLiteral("during.png"), [&](QFileDialog* dialog) {
                fromThePump = SweepLoopRunning();
                atOpen = SweepCount;
                shownAtOpen = Shown();
                // Events are handled during this wait, after atOpen was taken, so sweeps drawn
                // behind the open dialog would show up as a higher afterSave.
                EXPECT_TRUE(QTest::qWaitForWindowExposed(dialog));
            });
            PressCtrl(Qt::Key_S);
            // Had the dialog not held the loop, sweeps would have followed the
            // key press before the dialog came up, and the counts would differ.
            afterSave = SweepCount;
            phase = 1;
            return true;
        case 1:
            // With the save at sweep 30, Stop is clicked once the count reaches 130.
            if (SweepCount < afterSave + 100)
                return true;  // the loop has gone on
            ClickStop();
            phase = 2;
            return false;
        default:
            return false;
        }
    });
    EXPECT_EQ(phase, 2) << "the loop did not go on after the dialog";
    EXPECT_TRUE(fromThePump);
    EXPECT_GE(atOpen, 30);
    EXPECT_EQ(afterSave, atOpen) << "sweeps were drawn while the dialog was open";
    EXPECT_FALSE(SweepLoopRunning());
    const QImage saved(QString::fromStdString((Pictures() / "during.png").string()), "PNG");
    // The file is compared with the picture copied when the dialog opened, since the window has
    // since drawn more sweeps and faded.
    EXPECT_EQ(Difference(AsRgb(saved), shownAtOpen), "");
    // Stop faded the picture to the grid alone.
    const QImage shown = Shown();
    // Image rows count from the top and grid rows from the bottom, hence kHeight - 1 - y. The mask
    // leaves the alpha byte out of the comparison.
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x)
            ASSERT_EQ(shown.pixel(x, y) & 0xFFFFFFu,
                      DistinctColour(OnGrid(x, kHeight - 1 - y) ? 1 : 0) & 0xFFFFFFu)
                << "(" << x << ", " << y << ")";
}

}  // namespace
}  // namespace picture_test
