// The real program as a native Wayland client (Qt's Wayland platforms) of
// weston, which runs nested in an X server of the test's own. The compositor
// keeps the window's pixels, yet Qt reports an expose of the whole window on
// every focus change: the scale must stay. Input goes in with xdotool through
// weston's X window, pictures come from weston-screenshooter, and the
// program's protocol log (WAYLAND_DEBUG) tells when it has the focus and when
// it has answered a change of its state and painted since.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QPoint>
#include <QRect>
#include <QTemporaryDir>
#include <QThread>
#include <cmath>
#include <csignal>
#include <memory>

#include "desktop_session.h"
#include "support/case_name.h"
#include "scale_view.h"
#include "support/x11_client.h"
#include "wayland_trace.h"

namespace {

using namespace desktop_test;
using Kind = WaylandTrace::Kind;

constexpr int kClientWidth = 688;
constexpr int kClientHeight = 496;
constexpr int kOutputWidth = 1024;
constexpr int kOutputHeight = 720;
const QString kSocket = QStringLiteral("varnello-test");

// weston with its desktop shell, on a runtime folder of its own, drawing into
// an X window of the test's X server.
class NestedWeston {
public:
    explicit NestedWeston(const OwnXServer& x11)
    {
        if (!runtime_.isValid() || !x11.Ready())
            return;
        QFile config(runtime_.filePath(QStringLiteral("weston.ini")));
        if (!config.open(QIODevice::WriteOnly))
            return;
        // No idle blanking or locking, a plain background, no panel.
        config.write("[core]\nidle-time=0\n[shell]\nbackground-color=0xff203040\npanel-position=none\n");
        config.close();
        QProcessEnvironment environment = x11.Environment();
        environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime_.path());
        weston_ = std::make_unique<Child>(
            QStringLiteral("weston"),
            QStringList{QStringLiteral("--backend=x11-backend.so"), QStringLiteral("--use-pixman"),
                        QStringLiteral("--debug"), QStringLiteral("--config=") + config.fileName(),
                        QStringLiteral("--socket=") + kSocket, QStringLiteral("--width=%1").arg(kOutputWidth),
                        QStringLiteral("--height=%1").arg(kOutputHeight)},
            environment, runtime_.path(), runtime_.filePath(QStringLiteral("weston.log")));
        if (!weston_->Started())
            return;
        ready_ =
            PollUntil([&] { return QFileInfo(runtime_.filePath(kSocket)).exists() || !weston_->Running(); },
                      std::chrono::milliseconds(30000), kDesktopPollStep) &&
            weston_->Running();
    }

    bool Ready() const { return ready_; }
    // Holds the compositor still, as a busy one would be, and lets it go on.
    void Pause() { ::kill(static_cast<pid_t>(weston_->Process().processId()), SIGSTOP); }
    void Resume() { ::kill(static_cast<pid_t>(weston_->Process().processId()), SIGCONT); }
    QString Log() const
    {
        QFile log(runtime_.filePath(QStringLiteral("weston.log")));
        return log.open(QIODevice::ReadOnly) ? QString::fromLocal8Bit(log.readAll()) : QString();
    }

    // For a client of this compositor: its display, and no X display.
    QProcessEnvironment ClientEnvironment(const OwnXServer& x11) const
    {
        QProcessEnvironment environment = x11.Environment();
        environment.remove(QStringLiteral("DISPLAY"));
        environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime_.path());
        environment.insert(QStringLiteral("WAYLAND_DISPLAY"), kSocket);
        return environment;
    }

    // The whole output, as weston composes its next frame.
    QImage Screenshot(const OwnXServer& x11) const
    {
        QTemporaryDir folder;
        if (!folder.isValid() || RunTool(QStringLiteral("weston-screenshooter"), {}, ClientEnvironment(x11),
                                         30000, folder.path()) != 0)
            return {};
        const QStringList shots = QDir(folder.path()).entryList({QStringLiteral("*.png")}, QDir::Files);
        return shots.size() == 1
                   ? QImage(folder.filePath(shots.front())).convertToFormat(QImage::Format_RGB32)
                   : QImage();
    }

private:
    QTemporaryDir runtime_;
    std::unique_ptr<Child> weston_;
    bool ready_ = false;
};

// Where the window's client area lies on the output: found by its picture,
// 600 x 400 pixels of palette entry 0 at (60, 40) before anything is drawn.
bool FindClientArea(const QImage& output, QPoint& origin)
{
    const QRgb zero = DistinctColour(0);
    for (int y = 0; y + 400 <= output.height(); ++y)
        for (int x = 0; x + 600 <= output.width(); ++x)
            if (output.pixel(x, y) == zero && output.pixel(x + 599, y) == zero &&
                output.pixel(x, y + 399) == zero && output.pixel(x + 599, y + 399) == zero &&
                output.pixel(x + 300, y + 200) == zero) {
                origin = QPoint(x - 60, y - 40);
                return origin.x() >= 0 && origin.y() >= 0;
            }
    return false;
}

// Parameter: the Wayland platform plugin the program runs on ("wayland",
// "wayland-egl"); both keep what the compositor keeps.
class ScaleOnWayland : public ::testing::TestWithParam<const char*> {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(x11_.Ready()) << "Xvfb did not start";
        ASSERT_TRUE(weston_.Ready()) << weston_.Log().toStdString();
        x_ = std::make_unique<X11Client>(x11_.Display().toStdString());
        ASSERT_TRUE(x_->Connected());
        ASSERT_TRUE(PollUntil(
            [&] { return (westonWindow_ = x_->FindWindowNamed("Weston Compositor - screen0")) != 0; },
            std::chrono::milliseconds(30000), kDesktopPollStep));
        // Key presses go to the X window that has the focus: weston's.
        ASSERT_EQ(Xdotool({QStringLiteral("windowfocus"), QStringLiteral("--sync"), Window()}), 0);
        ASSERT_TRUE(palettes_.Ready());
    }

    QString Window() const { return QString::number(westonWindow_); }

    int Xdotool(const QStringList& arguments)
    {
        return RunTool(QStringLiteral("xdotool"), arguments, x11_.Environment());
    }

    // A click at (x, y) of the output on surface. The pointer first leaves
    // weston's X window and comes back in: weston follows the X pointer from
    // the moment it enters its window, not where it was when weston started.
    // The click waits until the compositor has told the surface that the
    // pointer is over it.
    bool ClickOn(int surface, QPoint at)
    {
        return Xdotool({QStringLiteral("mousemove"), QString::number(kOutputWidth + 50),
                        QString::number(kOutputHeight + 50)}) == 0 &&
               Xdotool({QStringLiteral("mousemove"), QStringLiteral("--window"), Window(),
                        QString::number(at.x()), QString::number(at.y())}) == 0 &&
               Until([&] { return trace_.Pointed() == surface; }) &&
               Xdotool({QStringLiteral("click"), QStringLiteral("1")}) == 0;
    }

    void StartProgram(const QStringList& arguments = {})
    {
        QProcessEnvironment environment = weston_.ClientEnvironment(x11_);
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QString::fromLatin1(GetParam()));
        environment.insert(QStringLiteral("WAYLAND_DEBUG"), QStringLiteral("client"));
        program_ = std::make_unique<Child>(QStringLiteral(VARNELLO_EXECUTABLE), arguments, environment,
                                           palettes_.Path());
    }

    // Reads the program's protocol log until pred holds or timeoutMs passed.
    bool Until(const std::function<bool()>& pred, int timeoutMs = 30000)
    {
        return PollUntil(
                   [&] {
                       program_->Process().waitForReadyRead(20);
                       trace_.Feed(program_->Process().readAllStandardError());
                       return pred() || !program_->Running();
                   },
                   std::chrono::milliseconds(timeoutMs), kDesktopPollStep) &&
               pred();
    }

    // After the focus change at or after mark: the program has acknowledged a
    // configure (Qt's exposes follow from it) and then committed three frames.
    bool AnsweredFocusChange(Kind change, int surface, std::size_t mark)
    {
        return Until([&] {
            const std::size_t focus = trace_.Find(change, surface, mark);
            if (focus == WaylandTrace::kNone)
                return false;
            const std::size_t ack = trace_.Find(Kind::AckConfigure, surface, focus);
            return ack != WaylandTrace::kNone && trace_.CountAfter(Kind::Commit, surface, ack) >= 3;
        });
    }

    void StartAndRun(const QStringList& arguments = {});
    void ExpectScaleAsAfterRun();
    void FocusAwayAndBack();

    QImage Client(const QImage& output) const
    {
        return output.copy(origin_.x(), origin_.y(), kClientWidth, kClientHeight);
    }

    OwnXServer x11_;
    NestedWeston weston_{x11_};
    PaletteFolder palettes_;
    std::unique_ptr<X11Client> x_;
    std::uint32_t westonWindow_ = 0;
    std::unique_ptr<Child> program_;
    WaylandTrace trace_;
    int window_ = -1;  // the main window's surface
    QPoint origin_;    // its client area on the output
    QImage scale_;     // its client area after Run
};

// The program started, its palette accepted, Run pressed: the scale drawn.
// Sets window_ (its surface), origin_ and scale_ (the window as it showed then).
// With `arguments` that name the palette, there is no dialog.
void ScaleOnWayland::StartAndRun(const QStringList& arguments)
{
    StartProgram(arguments);
    ASSERT_TRUE(program_->Started());
    if (!arguments.contains(QStringLiteral("--palette"))) {
        ASSERT_TRUE(Until([&] {
            const int dialog = trace_.SurfaceTitled("Open Palette File");
            return dialog >= 0 && trace_.Focused() == dialog;
        })) << "the palette dialog never had the keyboard focus";
        ASSERT_EQ(Xdotool({QStringLiteral("key"), QStringLiteral("Return")}), 0);
    }
    ASSERT_TRUE(Until([&] {
        window_ = trace_.SurfaceTitled("Varnello");
        return window_ >= 0 && trace_.Focused() == window_;
    })) << "the main window never had the keyboard focus";

    QImage output;
    ASSERT_TRUE(PollUntil(
        [&] {
            output = weston_.Screenshot(x11_);
            return !output.isNull() && FindClientArea(output, origin_);
        },
        std::chrono::milliseconds(30000), kDesktopPollStep))
        << "the window's picture never showed";
    ASSERT_TRUE(BandIsBlank(Client(output))) << "a scale before Run";

    // Run, which has the keyboard focus when the window opens.
    ASSERT_EQ(Xdotool({QStringLiteral("key"), QStringLiteral("space")}), 0);
    ASSERT_TRUE(PollUntil(
        [&] {
            scale_ = Client(weston_.Screenshot(x11_));
            return !scale_.isNull() && MissingTickPixel(scale_).empty();
        },
        std::chrono::milliseconds(30000), kDesktopPollStep))
        << "no scale after Run";
}

// The scale as it showed after Run, pixel for pixel.
void ScaleOnWayland::ExpectScaleAsAfterRun()
{
    const QImage now = Client(weston_.Screenshot(x11_));
    ASSERT_FALSE(now.isNull());
    EXPECT_EQ(MissingTickPixel(now), "");
    for (int y = kBandTop; y <= kBandBottom; ++y)
        for (int x = 0; x <= kBandRight; ++x)
            ASSERT_EQ(now.pixel(x, y), scale_.pixel(x, y)) << "scale pixel (" << x << ", " << y << ")";
}

// Another client takes the focus, and the user clicks back into Varnello's
// window.
void ScaleOnWayland::FocusAwayAndBack()
{
    // Another client: it takes the keyboard focus when it is mapped.
    std::size_t mark = trace_.Mark();
    const Child other(QStringLiteral("weston-simple-shm"), {}, weston_.ClientEnvironment(x11_), {},
                      QProcess::nullDevice());
    ASSERT_TRUE(AnsweredFocusChange(Kind::FocusOut, window_, mark)) << "the focus did not leave the window";

    // Back: a click on the top of the picture, which samples never reach, at
    // whichever end the other window (250 pixels wide) leaves free.
    const QImage output = weston_.Screenshot(x11_);
    ASSERT_FALSE(output.isNull());
    QPoint spot;
    for (const QPoint candidate : {QPoint(100, 70), QPoint(620, 70)})
        if (output.pixel(origin_ + candidate) == DistinctColour(0))
            spot = origin_ + candidate;
    ASSERT_FALSE(spot.isNull()) << "both ends of the picture's top are covered";
    mark = trace_.Mark();
    ASSERT_TRUE(ClickOn(window_, spot)) << "the pointer never came over the window";
    ASSERT_TRUE(AnsweredFocusChange(Kind::FocusIn, window_, mark)) << "the focus did not come back";
}

// The focus goes to another client and comes back: the scale is still there.
TEST_P(ScaleOnWayland, ScaleStaysWhenTheFocusGoesToAnotherClientAndComesBack)
{
    ASSERT_NO_FATAL_FAILURE(StartAndRun());
    ASSERT_NO_FATAL_FAILURE(FocusAwayAndBack());
    ExpectScaleAsAfterRun();
}

// With a stream cut at a rising edge through +0.25 (-1.5 .. 1.5: row 233 of
// the picture), the level's marker right of the picture stays through the
// focus going away and coming back, pixel for pixel. The stream is endless
// and flat, so that Auto draws a free sweep a hundred times a second and the
// window goes on painting, as it does with its own sweeps.
TEST_P(ScaleOnWayland, TheTriggerMarkerStaysWhenTheFocusGoesAndComesBack)
{
    ASSERT_NO_FATAL_FAILURE(
        StartAndRun({QStringLiteral("--palette"), QStringLiteral("vpdp.pal"), QStringLiteral("--input"),
                     QStringLiteral("/dev/zero"), QStringLiteral("--format"), QStringLiteral("s16"),
                     QStringLiteral("--samples"), QStringLiteral("300"), QStringLiteral("--trigger"),
                     QStringLiteral("rising:0.25"), QStringLiteral("--trigger-mode"), QStringLiteral("auto"),
                     QStringLiteral("--rate"), QStringLiteral("100"), QStringLiteral("--range"),
                     QStringLiteral("-1.5:1.5")}));
    constexpr int kMarkerRow = 40 + 399 - 233;
    const QRect margin(661, kMarkerRow - 20, kClientWidth - 661, 41);
    const QImage before = scale_;
    const QRgb background = before.pixel(5, 470);
    int ink = 0;
    for (int y = margin.top(); y <= margin.bottom(); ++y)
        for (int x = margin.left(); x <= margin.right(); ++x)
            ink += before.pixel(x, y) != background;
    ASSERT_GT(ink, 3) << "no marker right of the picture at the level's row";
    ASSERT_NO_FATAL_FAILURE(FocusAwayAndBack());
    const QImage now = Client(weston_.Screenshot(x11_));
    ASSERT_FALSE(now.isNull());
    for (int y = margin.top(); y <= margin.bottom(); ++y)
        for (int x = margin.left(); x <= margin.right(); ++x)
            ASSERT_EQ(now.pixel(x, y), before.pixel(x, y)) << "marker pixel (" << x << ", " << y << ")";
}

// A compositor that is late with frame callbacks (busy; here held still for
// half a second, five times what Qt waits for one): Qt reports the window
// unexposed, and exposed again when the callbacks come. The compositor kept
// every pixel, and the scale is still there. Qt's timer does not always fire
// within one stall, so there are three.
TEST_P(ScaleOnWayland, ScaleStaysWhenTheCompositorIsLateWithFrames)
{
    ASSERT_NO_FATAL_FAILURE(StartAndRun());
    for (int stall = 0; stall < 3; ++stall) {
        weston_.Pause();
        QThread::msleep(500);  // the stimulus itself: how long the compositor is busy
        weston_.Resume();
        const std::size_t mark = trace_.Mark();
        ASSERT_TRUE(Until([&] { return trace_.CountAfter(Kind::Commit, window_, mark) >= 3; }))
            << "the program did not paint again after stall " << stall;
    }
    ExpectScaleAsAfterRun();
}

INSTANTIATE_TEST_SUITE_P(Platforms, ScaleOnWayland, ::testing::Values("wayland", "wayland-egl"),
                         [](const auto& info) { return test_support::CaseIdentifier(info.param); });

}  // namespace

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    QCoreApplication application(argc, argv);  // QProcess's home
    return RUN_ALL_TESTS();
}
