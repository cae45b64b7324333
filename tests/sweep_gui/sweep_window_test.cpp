// Run and Stop on the real window: real clicks and keys through the toolkit,
// the picture read back from bitmap 0, from the image control and from the
// screen, and the real program run as a process.

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QHash>
#include <QLineEdit>
#include <QProcess>
#include <QProcessEnvironment>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <algorithm>
#include <climits>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "app/window/form1.h"
#include "app/sweep/step_signal.h"
#include "app/window/stop_flag.h"
#include "app/sweep/sweep.h"
#include "app/window/sweep_loop.h"
#include "support/distinct_palette.h"
#include "support/file_dialog.h"
#include "support/grid.h"
#include "support/modal_watchdog.h"
#include "support/paint_counter.h"
#include "support/pump_counter.h"
#include "support/wait.h"
#include "support/swept_picture.h"
#include "support/x11_client.h"
#include "platform/testing.h"

namespace {

using test_support::WaitFor;

constexpr int kWidth = test_support::kPictureWidth;
constexpr int kHeight = test_support::kPictureHeight;
using test_support::DistinctColour;
using test_support::OnGrid;

// Posts a click (press and release) to a widget: it waits in the queue and is
// dispatched by the next pass of the message pump.
void PostClick(QWidget* widget)
{
    const QPointF pos(widget->width() / 2.0, widget->height() / 2.0);
    const QPointF global = widget->mapToGlobal(pos);
    QCoreApplication::postEvent(widget, new QMouseEvent(QEvent::MouseButtonPress, pos, global, Qt::LeftButton,
                                                        Qt::LeftButton, Qt::NoModifier));
    QCoreApplication::postEvent(widget, new QMouseEvent(QEvent::MouseButtonRelease, pos, global,
                                                        Qt::LeftButton, Qt::NoButton, Qt::NoModifier));
}

std::uint64_t Fnv1a(const std::uint8_t* data, std::size_t n)
{
    std::uint64_t h = 14695981039346656037ull;
    for (std::size_t i = 0; i < n; ++i)
        h = (h ^ data[i]) * 1099511628211ull;
    return h;
}

// The program's window, started as the program starts it: the palette dialog
// is answered by accepting the proposed "vpdp.pal" in a fresh current directory.
class SweepWindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir_.isValid());
        previous_ = QDir::currentPath();
        QDir::setCurrent(dir_.path());
        QFile palette(QStringLiteral("vpdp.pal"));
        ASSERT_TRUE(palette.open(QIODevice::WriteOnly));
        palette.write(QByteArray::fromStdString(test_support::DistinctPalette()));
        palette.close();
        for (int i = 0; i < 256; ++i)
            indexOf_.insert(DistinctColour(i), i);

        application_ = std::make_unique<TApplication>();
        application_->Initialize();
        watchdog_ = std::make_unique<test_support::ModalWatchdog>();
        const auto answered = test_support::WhenModal<QFileDialog>(test_support::AcceptProposedName);
        Application->CreateForm(Form1);
        ASSERT_TRUE(*answered) << "the palette dialog did not come up";
        form_ = Form1;
        form_->Show();
        // Keyboard input goes to the active window; a desktop makes the new window
        // active, the bare virtual display does not.
        ASSERT_TRUE(test_support::WaitExposedAndActive(vcl_testing::WidgetOf(*form_)));
        ASSERT_TRUE(WaitFor("Run has the keyboard focus", [this] { return HasFocus(form_->Button1); }));
    }

    void TearDown() override
    {
        watchdog_.reset();
        application_.reset();
        Form1 = nullptr;
        QDir::setCurrent(previous_);
    }

    std::uint8_t& Pixel(int x, int y) { return form_->xmg->Rows[0].data()[y][x]; }
    std::uint8_t* PictureBytes() { return form_->xmg->Rows[0].data()[0]; }

    void FillPicture(std::uint8_t v) { std::fill_n(PictureBytes(), kWidth * kHeight, v); }

    // Palette indices of what the image control shows, row 0 at the bottom as in
    // bitmap 0; -1 where a colour is not from the palette.
    std::vector<int> Displayed()
    {
        const QImage image = vcl_testing::WidgetOf(*form_->xmg)->grab().toImage();
        std::vector<int> indices(static_cast<std::size_t>(kWidth) * kHeight, -1);
        if (image.width() < kWidth || image.height() < kHeight)
            return indices;
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x)
                indices[static_cast<std::size_t>(y) * kWidth + x] =
                    indexOf_.value((image.pixel(x, kHeight - 1 - y) & 0xFFFFFFu) | 0xFF000000u, -1);
        return indices;
    }

    std::vector<int> BitmapIndices()
    {
        std::vector<int> indices(static_cast<std::size_t>(kWidth) * kHeight);
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x)
                indices[static_cast<std::size_t>(y) * kWidth + x] = Pixel(x, y);
        return indices;
    }

    // The window as the screen shows it.
    QImage GrabWindow()
    {
        QWidget* w = vcl_testing::WidgetOf(*form_);
        return w->screen()->grabWindow(w->winId()).toImage();
    }

    // True when the control is the window's focused control. (Whether the window
    // itself is the active one on the display does not matter here.)
    bool HasFocus(TControl* control) const
    {
        return vcl_testing::WidgetOf(*form_)->focusWidget() == vcl_testing::WidgetOf(*control);
    }

    // Clicks Run; returns once Run has returned.
    void ClickRun() { QTest::mouseClick(vcl_testing::WidgetOf(*form_->Button1), Qt::LeftButton); }
    void ClickStop() { QTest::mouseClick(vcl_testing::WidgetOf(*form_->Button2), Qt::LeftButton); }

    // Clicks Run and calls onPump on every pass of the loop's message pump until
    // it returns false; then clicks Stop (from inside the pump) unless Run has
    // already ended. Returns once Run has returned. A probe still waiting after
    // timeoutMs of wall time gives up and fails (a bound in time, not in pump passes,
    // whose number per second grows with the sweep rate).
    void RunProbing(const std::function<bool()>& onPump, qint64 timeoutMs = 60000)
    {
        QElapsedTimer elapsed;
        elapsed.start();
        test_support::PumpCounter pumps;
        pumps.OnPass([&](std::uint64_t) {
            if (!SweepLoopRunning()) {
                pumps.Stop();
            } else if (elapsed.elapsed() > timeoutMs) {
                ADD_FAILURE() << "probe gave up after " << timeoutMs << " ms, at sweep " << SweepCount;
                pumps.Stop();
                ClickStop();
            } else if (!onPump()) {
                pumps.Stop();
                if (SweepLoopRunning() && StopFlag == 0)
                    ClickStop();
            }
        });
        ClickRun();
        pumps.Stop();
    }

    TForm1* form_ = nullptr;
    std::unique_ptr<TApplication> application_;
    std::unique_ptr<test_support::ModalWatchdog> watchdog_;  // ends a dialog a test left open
    QHash<QRgb, int> indexOf_;

private:
    QTemporaryDir dir_;
    QString previous_;
};

TEST_F(SweepWindowTest, FirstSweepAlwaysRuns)
{
    // Stop waits in the queue before Run starts: the first pump dispatches it.
    PostClick(vcl_testing::WidgetOf(*form_->Button2));
    ClickRun();
    EXPECT_EQ(SweepCount, 1);
    EXPECT_EQ(StopFlag, 1);
    EXPECT_FALSE(SweepLoopRunning());
    EXPECT_TRUE(HasFocus(form_->Button1));
}

TEST_F(SweepWindowTest, FocusMovesToStopWhileRunningAndBackToRun)
{
    EXPECT_TRUE(HasFocus(form_->Button1));
    bool stopFocused = false;
    RunProbing([&] {
        stopFocused = HasFocus(form_->Button2);
        return false;
    });
    EXPECT_TRUE(stopFocused);
    EXPECT_TRUE(HasFocus(form_->Button1));
}

// The fade by 2 falls on sweeps 32, 64, ... of one Run, seen on a pixel that no
// sample reaches (rows above 325) and no grid line covers; a Run pressed
// during the loop counts from 0 again, and so does a Run after Stop.
TEST_F(SweepWindowTest, FadeFallsOnEvery32ndSweepOfEachRun)
{
    Pixel(5, 380) = 100;
    int base = 100;
    bool nested = false;
    bool checked = false;
    RunProbing([&] {
        const int expected = base - 2 * (SweepCount / 32);
        EXPECT_EQ(Pixel(5, 380), expected) << "sweep " << SweepCount << (nested ? " of the nested Run" : "");
        checked = true;
        if (!nested && SweepCount >= 70) {
            base = expected;
            nested = true;
            ClickRun();  // dispatched here, inside the loop's pump: a nested activation
            EXPECT_EQ(SweepCount, 1);
            return true;
        }
        return !(nested && SweepCount >= 100);
    });
    EXPECT_TRUE(checked);
    EXPECT_TRUE(nested);

    // After Stop the picture is the grid alone; a new Run counts from 0.
    Pixel(5, 380) = 100;
    RunProbing([&] {
        EXPECT_EQ(Pixel(5, 380), 100 - 2 * (SweepCount / 32)) << "sweep " << SweepCount << " after Stop";
        return SweepCount < 40;
    });
}

// Hours into a Run, SweepCount passes 2^31 - 1. Set just below it between two
// sweeps, the loop carries on across the wrap and the fade keeps falling on the
// multiples of 32, -2^31 among them.
TEST_F(SweepWindowTest, FadeKeepsFallingOnMultiplesOf32WhenTheCountWraps)
{
    Pixel(5, 380) = 100;
    int expected = 100;
    bool wrapped = false;
    std::int32_t previous = 0;
    RunProbing([&] {
        if (SweepCount == 1) {
            SweepCount = INT32_MAX - 40;  // the next sweep counts INT32_MAX - 39
            previous = SweepCount;
            return true;
        }
        EXPECT_EQ(SweepCount, static_cast<std::int32_t>(static_cast<std::uint32_t>(previous) + 1u));
        if (SweepCount % 32 == 0)
            expected -= 2;
        EXPECT_EQ(Pixel(5, 380), expected) << "count " << SweepCount;
        wrapped = wrapped || SweepCount == INT32_MIN;
        previous = SweepCount;
        return !(wrapped && SweepCount >= INT32_MIN + 40);
    });
    EXPECT_TRUE(wrapped);
    EXPECT_EQ(expected, 100 - 2 * 3);  // 2^31 - 32, -2^31 and -2^31 + 32
}

// What the image control shows between sweeps is a whole picture with the grid
// in colour 1; after Stop it is the grid on 0, on screen and in bitmap 0.
TEST_F(SweepWindowTest, DisplayedPictureKeepsTheGridAndStopLeavesOnlyTheGrid)
{
    int looks = 0;
    RunProbing([&] {
        if (SweepCount % 7 != 0)
            return true;
        const std::vector<int> shown = Displayed();
        EXPECT_EQ(shown, BitmapIndices()) << "sweep " << SweepCount;
        for (const int y : test_support::kGridRows)
            for (int x = 0; x < kWidth; ++x)
                if (shown[static_cast<std::size_t>(y) * kWidth + x] != 1) {
                    ADD_FAILURE() << "(" << x << ", " << y << ") at sweep " << SweepCount;
                    return false;
                }
        for (const int x : test_support::kGridColumns)
            for (int y = 0; y < kHeight; ++y)
                if (shown[static_cast<std::size_t>(y) * kWidth + x] != 1) {
                    ADD_FAILURE() << "(" << x << ", " << y << ") at sweep " << SweepCount;
                    return false;
                }
        return ++looks < 12;
    });
    EXPECT_EQ(looks, 12);
    const std::vector<int> shown = Displayed();
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
            const int want = OnGrid(x, y) ? 1 : 0;
            ASSERT_EQ(Pixel(x, y), want) << "(" << x << ", " << y << ")";
            ASSERT_EQ(shown[static_cast<std::size_t>(y) * kWidth + x], want) << "(" << x << ", " << y << ")";
        }
}

TEST_F(SweepWindowTest, StopWhileIdlePaintsSixtyFourPassesAndLeavesTheGrid)
{
    FillPicture(255);
    const test_support::PaintCounter paints(vcl_testing::WidgetOf(*form_->xmg));
    ClickStop();
    EXPECT_GE(paints.count(), 64);
    EXPECT_EQ(StopFlag, 1);
    EXPECT_TRUE(HasFocus(form_->Button1));
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x)
            ASSERT_EQ(Pixel(x, y), OnGrid(x, y) ? 1 : 0) << "(" << x << ", " << y << ")";
    EXPECT_EQ(Displayed(), BitmapIndices());
}

bool IsBlack(const QImage& image, int x, int y)
{
    return (image.pixel(x, y) & 0xFFFFFFu) == 0u;
}

// The window image is whole, and its picture is the grid alone, as Stop leaves
// it: a grid pixel at the top-left corner, palette entry 0 beside it.
bool ShowsGridAlone(const QImage& window)
{
    return window.width() >= 688 && window.height() >= 496 &&
           (window.pixel(60, 40) & 0xFFFFFFu) == (DistinctColour(1) & 0xFFFFFFu) &&
           (window.pixel(61, 41) & 0xFFFFFFu) == (DistinctColour(0) & 0xFFFFFFu);
}

// The scale on the window beside the picture, read from the screen; a repaint
// by the window system takes it away and brings the picture back.
TEST_F(SweepWindowTest, ScaleIsDrawnBesideThePictureUntilTheWindowSystemRepaints)
{
    PostClick(vcl_testing::WidgetOf(*form_->Button2));
    ClickRun();
    // Run drew the scale on the window; Stop left the grid alone in the picture.
    // Once both have reached the screen, the window is read from there.
    QImage window;
    ASSERT_TRUE(WaitFor("the screen shows the scale's axis and the picture Stop left", [&] {
        window = GrabWindow();
        return ShowsGridAlone(window) && IsBlack(window, 50, 40) && IsBlack(window, 50, 440);
    }));
    ASSERT_GE(window.width(), 688);
    ASSERT_GE(window.height(), 496);
    const QRgb background = window.pixel(5, 470);

    for (int y = 40; y <= 440; ++y)
        EXPECT_TRUE(IsBlack(window, 50, y)) << "axis row " << y;
    EXPECT_EQ(window.pixel(50, 441), background);
    for (int k = 0; k <= 8; ++k)
        for (int x = 40; x <= 50; ++x)
            EXPECT_TRUE(IsBlack(window, x, 40 + 50 * k)) << "major tick " << k << " column " << x;
    for (int k = 0; k < 40; ++k) {
        for (int x = 44; x <= 50; ++x)
            EXPECT_TRUE(IsBlack(window, x, 40 + 10 * k)) << "minor tick " << k << " column " << x;
        EXPECT_EQ(window.pixel(51, 40 + 10 * k), background) << "right of tick " << k;
        EXPECT_EQ(window.pixel(50, 40 + 10 * k + 5), window.pixel(50, 45)) << "axis between ticks " << k;
        if (k % 5 == 2) {  // between the labels: the minor tick starts at column 44
            EXPECT_EQ(window.pixel(43, 40 + 10 * k), background) << "left of minor tick " << k;
        }
    }
    // Row 440: the major tick, and nothing at columns 51 and 39 beside it.
    EXPECT_EQ(window.pixel(51, 440), background);
    EXPECT_EQ(window.pixel(52, 439), background);
    // Each label leaves dark text pixels in its cell.
    const int labelTops[] = {35, 85, 135, 185, 235, 285, 335, 385, 435};
    for (const int top : labelTops) {
        int dark = 0;
        for (int y = top; y < top + 13; ++y)
            for (int x = 12; x < 40; ++x)
                dark += qGray(window.pixel(x, y)) < 100;
        EXPECT_GT(dark, 10) << "label at row " << top;
    }
    // The picture: grid in dark green, the rest palette entry 0.
    EXPECT_EQ(window.pixel(60, 40) & 0xFFFFFFu, DistinctColour(1) & 0xFFFFFFu);
    EXPECT_EQ(window.pixel(61, 41) & 0xFFFFFFu, DistinctColour(0) & 0xFFFFFFu);

    // Unmapped and mapped again: the window system has the window repainted.
    vcl_testing::WidgetOf(*form_)->hide();
    ASSERT_TRUE(WaitFor("the hidden window is off the screen",
                        [&] { return !vcl_testing::WidgetOf(*form_)->windowHandle()->isExposed(); }));
    vcl_testing::WidgetOf(*form_)->show();
    ASSERT_TRUE(test_support::WaitExposed(vcl_testing::WidgetOf(*form_)));
    QImage again;
    ASSERT_TRUE(WaitFor("the screen shows the repainted window: the picture, no axis", [&] {
        again = GrabWindow();
        return ShowsGridAlone(again) && again.pixel(50, 240) == background;
    }));
    for (int y = 40; y <= 440; ++y)
        ASSERT_EQ(again.pixel(50, y), background) << "axis left at row " << y;
    for (const int top : labelTops)
        for (int y = top; y < top + 13; ++y)
            for (int x = 12; x < 40; ++x)
                ASSERT_EQ(again.pixel(x, y), background) << "label pixel (" << x << ", " << y << ")";
    for (int y = 40; y < 440; ++y)
        for (int x = 60; x < 660; ++x)
            ASSERT_EQ(again.pixel(x, y), window.pixel(x, y)) << "picture at (" << x << ", " << y << ")";
}

TEST_F(SweepWindowTest, RunTwiceThenStopOnceLeavesTheWindowIdle)
{
    bool pressed = false;
    RunProbing([&] {
        if (!pressed) {
            pressed = true;
            ClickRun();
        }
        return SweepCount < 20;
    });
    EXPECT_FALSE(SweepLoopRunning());
    EXPECT_TRUE(HasFocus(form_->Button1));
    const std::int32_t count = SweepCount;
    const std::vector<int> picture = BitmapIndices();
    // Whatever was still queued (a click, a repaint) has had its effect after this.
    test_support::DeliverPendingEvents();
    EXPECT_EQ(SweepCount, count);
    EXPECT_EQ(BitmapIndices(), picture);
}

// Thousands of Run presses during a run, by mouse and by Alt+R: each one is a
// new activation (SweepCount from 0, focus to Stop), and the pump that
// dispatches them stays where it was on the stack. (A loop nested per press
// would sink by a few hundred bytes each time: megabytes after 3000 presses.)
TEST_F(SweepWindowTest, ManyRunPressesDoNotGrowTheStack)
{
    constexpr std::uintptr_t kSlack = 16 * 1024;  // the pump's own call paths differ a little
    std::uintptr_t deepestEarly = ~std::uintptr_t{0};
    std::uintptr_t deepest = ~std::uintptr_t{0};
    int calls = 0;
    int presses = 0;
    int keyPresses = 0;
    std::int32_t lastCount = 0;
    RunProbing([&] {
        const char marker = 0;
        const auto depth = reinterpret_cast<std::uintptr_t>(&marker);  // the stack grows downward
        deepest = std::min(deepest, depth);
        if (++calls <= 50)
            deepestEarly = deepest;
        if (deepest + kSlack < deepestEarly)
            return false;  // growing: stop before the stack runs out
        if (presses < 3000) {
            ++presses;
            ClickRun();
            EXPECT_EQ(SweepCount, 1);
            EXPECT_TRUE(HasFocus(form_->Button2));
            return true;
        }
        if (keyPresses < 20) {
            // Alt+R, the button's access key: the toolkit clicks the button after
            // a short animation, and this same pump dispatches that click. Press
            // again once the count has started over.
            if (keyPresses == 0 || SweepCount < lastCount) {
                QTest::keyClick(vcl_testing::WidgetOf(*form_), Qt::Key_R, Qt::AltModifier);
                ++keyPresses;
            }
            lastCount = SweepCount;
            return true;
        }
        // Until the click of the last press has started the count over.
        const bool restarted = SweepCount < lastCount;
        lastCount = SweepCount;
        return !restarted;
    });
    EXPECT_EQ(presses, 3000);
    EXPECT_EQ(keyPresses, 20);
    EXPECT_GE(deepest + kSlack, deepestEarly) << "the stack grew by " << (deepestEarly - deepest) << " bytes";
    EXPECT_FALSE(SweepLoopRunning());
}

// K sweeps from the program's start: the same picture in two runs of the
// program, and the picture the sweep computation gives on its own.
constexpr char kChildSweepsVariable[] = "VARNELLO_CHILD_SWEEPS";

TEST_F(SweepWindowTest, ChildReportsPictureAfterKSweeps)
{
    const QByteArray k = qgetenv(kChildSweepsVariable);
    if (k.isEmpty())
        GTEST_SKIP() << "run by TwoProgramRunsDrawTheSameSweeps";
    const int sweeps = k.toInt();
    std::uint64_t hash = 0;
    bool shownMatches = false;
    RunProbing([&] {
        if (SweepCount < sweeps)
            return true;
        EXPECT_EQ(SweepCount, sweeps);
        hash = Fnv1a(PictureBytes(), static_cast<std::size_t>(kWidth) * kHeight);
        shownMatches = Displayed() == BitmapIndices();
        return false;
    });
    EXPECT_TRUE(shownMatches);
    std::printf("PICTURE %016llx\n", static_cast<unsigned long long>(hash));
    std::fflush(stdout);
}

// Runs of the program, or of this test program, as processes.
class SweepProgramTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        application_ = std::make_unique<TApplication>();
        application_->Initialize();
    }
    void TearDown() override { application_.reset(); }

private:
    std::unique_ptr<TApplication> application_;
};

TEST_F(SweepProgramTest, TwoProgramRunsDrawTheSameSweeps)
{
    constexpr int kSweeps = 300;
    const std::vector<std::uint8_t> pixels = test_support::SweptPicture(kSweeps);
    char expected[32];
    std::snprintf(expected, sizeof expected, "PICTURE %016llx",
                  static_cast<unsigned long long>(Fnv1a(pixels.data(), pixels.size())));

    for (int run = 0; run < 2; ++run) {
        QProcess child;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QString::fromLatin1(kChildSweepsVariable), QString::number(kSweeps));
        child.setProcessEnvironment(env);
        child.start(QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath(),
                    {QStringLiteral("--gtest_filter=SweepWindowTest.ChildReportsPictureAfterKSweeps")});
        ASSERT_TRUE(test_support::FinishProcess(child, "run " + std::to_string(run) + " of the child ended",
                                                std::chrono::minutes(2)));
        const QByteArray out = child.readAllStandardOutput();
        EXPECT_EQ(child.exitCode(), 0) << out.constData() << child.readAllStandardError().constData();
        EXPECT_TRUE(out.contains(expected)) << "run " << run << ":\n" << out.constData();
    }
}

// The real program: the palette dialog accepted with Enter, Run pressed with the
// space bar (Run has the focus when the window opens), then the window closed
// through the window system while the sweeps run.
TEST_F(SweepProgramTest, ClosingDuringSweepsEndsTheProgramWithCodeZero)
{
    X11Client x;
    ASSERT_TRUE(x.Connected());
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QFile palette(dir.filePath(QStringLiteral("vpdp.pal")));
    ASSERT_TRUE(palette.open(QIODevice::WriteOnly));
    palette.write(QByteArray::fromStdString(test_support::DistinctPalette()));
    palette.close();

    QProcess program;
    program.setWorkingDirectory(dir.path());
    program.setProcessEnvironment(QProcessEnvironment::systemEnvironment());
    program.start(QStringLiteral(VARNELLO_EXECUTABLE), {});
    ASSERT_TRUE(program.waitForStarted());

    constexpr std::uint32_t kReturn = 0xff0d;
    constexpr std::uint32_t kSpace = 0x0020;
    // Each key goes to the window that has the focus, given as a window manager
    // gives it to the window a user clicks on.
    const std::uint32_t dialog =
        x.WaitForWindow(program.processId(), "Open Palette File", test_support::kPatience);
    ASSERT_NE(dialog, 0u) << "no palette dialog";
    ASSERT_TRUE(x.Focus(dialog, test_support::kPatience)) << "the palette dialog never had the focus";
    x.PressKey(dialog, kReturn);
    const std::uint32_t window = x.WaitForWindow(program.processId(), "Varnello", test_support::kPatience);
    ASSERT_NE(window, 0u) << "no main window";
    ASSERT_TRUE(x.Focus(window, test_support::kPatience)) << "the main window never had the focus";
    x.PressKey(window, kSpace);

    // Sweeps show in the picture as colours other than those of 0 and the grid.
    const auto sweeping = [&] {
        const std::vector<std::uint32_t> pixels = x.Pixels(window, 60, 40, kWidth, kHeight);
        return std::any_of(pixels.begin(), pixels.end(), [](std::uint32_t p) {
            return p != (DistinctColour(0) & 0xFFFFFFu) && p != (DistinctColour(1) & 0xFFFFFFu);
        });
    };
    EXPECT_TRUE(WaitFor("the picture on the screen shows sweeps after Space on Run", sweeping));

    x.RequestClose(window);
    ASSERT_TRUE(test_support::FinishProcess(program, "the program ended after its window was closed"));
    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(program.exitCode(), 0) << program.readAllStandardError().constData();
}

}  // namespace
