// The real program and X servers of the test's own: one that refuses this user,
// one that answers while the Wayland display does not (or while Wayland was
// chosen), and one that goes away while sweeps run. Whether the window can open
// is decided by connecting, not by which variables are set; every end is an exit
// with one line of the program's own, never an abort.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>
#include <cstdint>
#include <memory>
#include <set>
#include <string>

#include "desktop_session.h"
#include "support/poll.h"
#include "support/x11_client.h"

namespace {

using namespace desktop_test;

constexpr std::uint32_t kSpace = 0x0020;

struct Ending {
    bool ended = false;
    int status = -1;  // the exit status, -1 when a signal ended it
    std::string err;  // standard error
};

class DisplayTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(runtime_.isValid());
        ASSERT_TRUE(palettes_.Ready());
    }

    // The program with --palette (no dialog) in `environment`, with a runtime
    // folder of the test's own, where no Wayland socket is.
    void Start(QProcessEnvironment environment, const QStringList& arguments = {})
    {
        environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime_.path());
        environment.remove(QStringLiteral("XDG_SESSION_TYPE"));
        environment.remove(QStringLiteral("WAYLAND_SOCKET"));
        program_ = std::make_unique<Child>(
            QStringLiteral(VARNELLO_EXECUTABLE),
            QStringList{QStringLiteral("--palette"), palettes_.Path() + QStringLiteral("/vpdp.pal")} +
                arguments,
            environment, palettes_.Path());
    }

    Ending WaitForEnd()
    {
        Ending ending;
        ending.ended = program_->Process().waitForFinished(static_cast<int>(test_support::kPatience.count()));
        if (ending.ended && program_->Process().exitStatus() == QProcess::NormalExit)
            ending.status = program_->Process().exitCode();
        ending.err = program_->Process().readAllStandardError().toStdString();
        return ending;
    }

    QTemporaryDir runtime_;
    PaletteFolder palettes_;
    std::unique_ptr<Child> program_;
};

// An X server that admits only the holders of its cookie, and a user without it.
TEST_F(DisplayTest, AnXServerThatRefusesThisUserIsNamedWithItsReason)
{
    QTemporaryDir authority;
    ASSERT_TRUE(authority.isValid());
    const QString cookies = authority.filePath(QStringLiteral("server"));
    ASSERT_EQ(RunTool(QStringLiteral("xauth"),
                      {QStringLiteral("-f"), cookies, QStringLiteral("add"), QStringLiteral(":0"),
                       QStringLiteral("."), QStringLiteral("00112233445566778899aabbccddeeff")},
                      QProcessEnvironment::systemEnvironment()),
              0);
    const OwnXServer server({QStringLiteral("-auth"), cookies});
    ASSERT_TRUE(server.Ready()) << "Xvfb did not start";
    QFile none(authority.filePath(QStringLiteral("none")));
    ASSERT_TRUE(none.open(QIODevice::WriteOnly));
    none.close();
    QProcessEnvironment environment = server.Environment();
    environment.insert(QStringLiteral("XAUTHORITY"), none.fileName());

    Start(environment);
    const Ending ending = WaitForEnd();
    ASSERT_TRUE(ending.ended);
    EXPECT_EQ(ending.status, 1) << ending.err;
    EXPECT_EQ(ending.err, QStringLiteral("varnello: cannot connect to the X display '%1' (Authorization "
                                         "required, but no authorization protocol specified); to run on a "
                                         "virtual one: xvfb-run -a varnello\n")
                              .arg(server.Display())
                              .toStdString());
}

// Wayland chosen by the user: an X display that answers does not count.
TEST_F(DisplayTest, AChosenWaylandPlatformIsNotReplacedByAnXDisplayThatAnswers)
{
    const OwnXServer server;
    ASSERT_TRUE(server.Ready()) << "Xvfb did not start";
    for (const QString& platform : {QStringLiteral("wayland"), QStringLiteral("wayland-egl")}) {
        SCOPED_TRACE(platform.toStdString());
        QProcessEnvironment environment = server.Environment();
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), platform);
        environment.insert(QStringLiteral("WAYLAND_DISPLAY"), QStringLiteral("wayland-77"));
        Start(environment);
        const Ending ending = WaitForEnd();
        ASSERT_TRUE(ending.ended);
        EXPECT_EQ(ending.status, 1) << ending.err;
        EXPECT_EQ(ending.err, QStringLiteral("varnello: the platform that QT_QPA_PLATFORM=%1 chooses cannot "
                                             "start: cannot connect to the Wayland display 'wayland-77' "
                                             "(%2/wayland-77: No such file or directory)\n")
                                  .arg(platform, runtime_.path())
                                  .toStdString());
    }
}

// Nothing chosen: the toolkit tries the Wayland display first, as it is named,
// and then X, which answers. So does the check, and the window opens on X;
// closed, the program ends with status 0.
TEST_F(DisplayTest, AnXDisplayThatAnswersOpensTheWindowWhereTheWaylandOneIsNotThere)
{
    const OwnXServer server;
    ASSERT_TRUE(server.Ready()) << "Xvfb did not start";
    X11Client x(server.Display().toStdString());
    ASSERT_TRUE(x.Connected());
    QProcessEnvironment environment = server.Environment();
    environment.insert(QStringLiteral("WAYLAND_DISPLAY"), QStringLiteral("wayland-77"));
    Start(environment);
    ASSERT_TRUE(program_->Started());
    const std::uint32_t window =
        x.WaitForWindow(program_->Process().processId(), "Varnello", test_support::kPatience);
    ASSERT_NE(window, 0u) << "no main window: "
                          << QString::fromLocal8Bit(program_->Process().readAllStandardError()).toStdString();
    ASSERT_TRUE(x.RequestClose(window));
    const Ending ending = WaitForEnd();
    ASSERT_TRUE(ending.ended);
    EXPECT_EQ(ending.status, 0) << ending.err;
}

// The X server goes away while sweeps run (it ends, as when its session ends or
// the ssh connection that carried it drops): the program ends with status 1 and
// one line of its own that says so, and without the toolkit's words for it.
TEST_F(DisplayTest, LosingTheXServerWhileSweepsRunEndsWithStatusOneAndOneLine)
{
    OwnXServer server;
    ASSERT_TRUE(server.Ready()) << "Xvfb did not start";
    {
        X11Client x(server.Display().toStdString());
        ASSERT_TRUE(x.Connected());
        QProcessEnvironment environment = server.Environment();
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        Start(environment, {QStringLiteral("--rate"), QStringLiteral("100")});
        ASSERT_TRUE(program_->Started());
        const std::uint32_t window =
            x.WaitForWindow(program_->Process().processId(), "Varnello", test_support::kPatience);
        ASSERT_NE(window, 0u) << "no main window";
        // Painted: the picture shows palette entry 0 (nothing drawn yet).
        ASSERT_TRUE(PollUntil(
            [&] {
                const std::vector<std::uint32_t> pixel = x.Pixels(window, 60, 40, 1, 1);
                return pixel.size() == 1 && pixel[0] == (DistinctColour(0) & 0xFFFFFFu);
            },
            test_support::kPatience, kDesktopPollStep));
        x.PressKey(window, kSpace);  // Run has the focus when the window opens
        // Sweeps drawn: traces in colours other than the empty picture's and the grid's.
        ASSERT_TRUE(PollUntil(
            [&] {
                const std::vector<std::uint32_t> picture = x.Pixels(window, 60, 40, 600, 400);
                return std::set<std::uint32_t>(picture.begin(), picture.end()).size() > 2;
            },
            test_support::kPatience, kDesktopPollStep))
            << "no sweeps drawn";
    }
    const QString display = server.Display();
    server.Stop();

    const Ending ending = WaitForEnd();
    ASSERT_TRUE(ending.ended) << "still running without its X server";
    EXPECT_EQ(ending.status, 1) << ending.err;
    EXPECT_EQ(ending.err, "varnello: lost the connection to the X display '" + display.toStdString() + "'\n");
}

}  // namespace

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    QCoreApplication application(argc, argv);  // QProcess's home
    return RUN_ALL_TESTS();
}
