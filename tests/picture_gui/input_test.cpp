// The user's sweeps in the real window: a pipe and a file read while Run is
// active, the end of the input, Stop and Run again in the middle of it, Run
// after the end, malformed lines, and the scale of another range. What the
// window shows is held against the real program's --render of the same data.

#include <gtest/gtest.h>

#include <QLabel>
#include <QPainter>
#include <QScreen>
#include <QTest>
#include <charconv>
#include <cmath>
#include <fcntl.h>
#include <fstream>
#include <iterator>
#include <sstream>
#include <unistd.h>

#include "app/pace/sweep_rate.h"
#include "app/window/sweep_loop.h"
#include "app/window/window_input.h"
#include "input_window.h"
#include "platform/testing.h"

namespace picture_test {
namespace {

// Sweeps piped in while Run is active are drawn as they come; at the end of
// the input the loop ends without a fade, the note says how many were drawn,
// and the picture saved then is the render of the same data, byte for byte.
TEST_F(InputWindowTest, APipedInputSavedAtItsEndIsItsRender)
{
    const std::string data = Sweeps(0, 300);
    pending_ = data;
    RunWhile([&] { return Feed(true); });
    EXPECT_FALSE(SweepLoopRunning());
    EXPECT_TRUE(WindowInput->Ended());
    EXPECT_EQ(Note(), "End of input: 300 sweeps drawn.");
    EXPECT_TRUE(HasFocus(form_->Button1)) << "idle again: the focus goes back to Run";
    EXPECT_EQ(messages_.str(), "");
    const std::vector<char> render = Render(data, "render");
    ASSERT_GT(render.size(), 1000u);
    EXPECT_TRUE(Saved("window.png") == render) << "the saved picture differs from the render";
}

// The number of pixels on the screen that differ from the picture through its
// palette, once the window system holds the picture or the wait gave up.
int WrongOnScreen(TForm1& form)
{
    const TBitmap& bitmap = *form.xmg->Bmp[0];
    QImage expected(bitmap.Width(), bitmap.Height(), QImage::Format_RGB32);
    vcl_testing::CopyThroughPalette(bitmap, expected, 0, 0);
    QWidget* window = vcl_testing::WidgetOf(form);
    QWidget* image = vcl_testing::WidgetOf(*form.xmg);
    const QPoint at = image->mapTo(window, QPoint(0, 0));
    QImage shown;
    EXPECT_TRUE(test_support::WaitFor("the screen shows the picture", [&] {
        shown = window->screen()
                    ->grabWindow(window->winId(), at.x(), at.y(), bitmap.Width(), bitmap.Height())
                    .toImage()
                    .convertToFormat(QImage::Format_RGB32);
        return shown == expected;
    }));
    int wrong = 0;
    for (int y = 0; y < expected.height() && y < shown.height(); ++y)
        for (int x = 0; x < expected.width() && x < shown.width(); ++x)
            wrong += shown.pixel(x, y) != expected.pixel(x, y) ? 1 : 0;
    return wrong;
}

// What the screen shows is the picture: every frame has painted at least what
// changed in it, so that once the input has ended and the last frame is
// painted, the window system holds the picture through its palette.
TEST_F(InputWindowTest, TheScreenShowsThePictureAtTheEndOfTheInput)
{
    pending_ = Sweeps(0, 300);
    RunWhile([&] { return Feed(true); });
    ASSERT_TRUE(WindowInput->Ended());
    EXPECT_EQ(WrongOnScreen(*form_), 0) << "pixels on the screen that differ from the picture";
}

// At a chosen rate the sweeps come in groups: the pipe runs dry and ends in
// the middle of one (300 sweeps, groups of 17 at 1000 per second). Every sweep
// is still drawn once, and what was drawn is shown.
TEST_F(InputWindowTest, APipedInputAtAChosenRateIsDrawnWholeAndShown)
{
    SweepRate = 1000;
    const std::string data = Sweeps(0, 300);
    pending_ = data;
    RunWhile([&] { return Feed(true); });
    EXPECT_FALSE(SweepLoopRunning());
    ASSERT_TRUE(WindowInput->Ended());
    EXPECT_EQ(Note(), "End of input: 300 sweeps drawn.");
    EXPECT_EQ(WrongOnScreen(*form_), 0) << "pixels on the screen that differ from the picture";
    EXPECT_TRUE(Saved("window.png") == Render(data, "render")) << "the saved picture differs from the render";
}

// Stop in the middle of the input fades the picture out and reads no further;
// Run goes on with the next sweep, so that every sweep is drawn once: the
// picture at the end is the render of the sweeps after the Stop.
TEST_F(InputWindowTest, StopAndRunAgainMidInputLoseAndRepeatNoSweep)
{
    pending_ = Sweeps(0, 200);
    std::int64_t atStop = 0;
    RunWhile([&] {
        Feed(false);
        if (WindowInput->SweepsDrawn() < 60)
            return true;
        ClickStop();
        atStop = WindowInput->SweepsDrawn();
        return false;
    });
    ASSERT_FALSE(SweepLoopRunning());
    ASSERT_FALSE(WindowInput->Ended());
    ASSERT_GE(atStop, 60);
    ASSERT_LT(atStop, 200);
    EXPECT_EQ(WindowInput->SweepsDrawn(), atStop) << "no sweep drawn after Stop";

    RunWhile([&] { return Feed(true); });
    EXPECT_EQ(Note(), "End of input: 200 sweeps drawn.");
    const std::vector<char> render = Render(Sweeps(static_cast<int>(atStop), 200), "rest");
    EXPECT_TRUE(Saved("window.png") == render) << "the picture is not that of sweeps " << atStop << " to 200";
}

// After the end of a pipe, Run has nothing to read: it says so and draws
// nothing, and the window stays idle.
TEST_F(InputWindowTest, RunAfterThePipeHasEndedOnlySaysSo)
{
    pending_ = Sweeps(0, 40);
    RunWhile([&] { return Feed(true); });
    ASSERT_TRUE(WindowInput->Ended());
    const QImage before = Shown();
    QTest::mouseClick(vcl_testing::WidgetOf(*form_->Button1), Qt::LeftButton);
    EXPECT_FALSE(SweepLoopRunning());
    EXPECT_EQ(Note(), "End of input: 40 sweeps drawn. Nothing more to read: a pipe cannot be read again.");
    EXPECT_EQ(WindowInput->SweepsDrawn(), 40);
    EXPECT_EQ(Difference(Shown(), before), "");
    EXPECT_TRUE(HasFocus(form_->Button1));
}

// Malformed lines are skipped and counted: the note tells how many, and
// standard error names the first with its line (at most a message a second).
TEST_F(InputWindowTest, MalformedLinesAreSkippedCountedAndNamed)
{
    pending_ = "0.1,0.2\n0.3,oops\n0.5\n\n1,,2\n# a comment\n0.7\n";
    RunWhile([&] { return Feed(true); });
    EXPECT_EQ(Note(), "End of input: 3 sweeps drawn, 2 malformed lines skipped.");
    const std::string said = messages_.str();
    EXPECT_TRUE(said.starts_with("varnello: /proc/self/fd/" + std::to_string(readEnd_) + ":2: ")) << said;
    EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
}

class InputFileWindowTest : public InputWindowTest {
protected:
    bool FromFile() const override { return true; }
    // 64 sweeps: a whole number of fade intervals, so that reading the file
    // twice in two Runs fades as one Run of both would.
    std::string FileText() const override { return Sweeps(0, 64); }
};

// Run after the end of a regular file reads it again from its beginning, over
// the picture as the first pass left it.
TEST_F(InputFileWindowTest, RunAfterTheEndOfAFileReadsItAgain)
{
    RunWhile([] { return false; });
    EXPECT_EQ(Note(), "End of input: 64 sweeps drawn.");
    RunWhile([] { return false; });
    EXPECT_EQ(Note(), "End of input: 64 sweeps drawn.");
    const std::vector<char> render = Render(FileText() + FileText(), "twice");
    EXPECT_TRUE(Saved("window.png") == render) << "the picture is not that of the file read twice";
}

class RangeWindowTest : public InputWindowTest {
protected:
    input::ValueRange Range() const override { return {-4.0, 12.0}; }
};

// The scale of another range names its values: each label's ink on the screen
// is that of its text in the window's font, right-aligned with the others
// (within a pixel), clear of the ticks and in its place beside its tick.
TEST_F(RangeWindowTest, TheScaleNamesTheRangesValues)
{
    RunWhile([&] {
        ClickStop();
        return false;
    });
    QWidget* window = vcl_testing::WidgetOf(*form_);
    QImage shown;
    ASSERT_TRUE(test_support::WaitFor("the scale is on the screen", [&] {
        shown = window->screen()->grabWindow(window->winId()).toImage().convertToFormat(QImage::Format_RGB32);
        return qGray(shown.pixel(50, 240)) < 100;
    }));
    const QRgb background = shown.pixel(5, 470);
    // The part of `image` inside `box` where it differs from the background.
    const auto inkBox = [&](const QImage& image, const QRect& box) {
        QRect ink;
        for (int y = box.top(); y <= box.bottom(); ++y)
            for (int x = box.left(); x <= box.right(); ++x)
                if (image.pixel(x, y) != background)
                    ink |= QRect(x, y, 1, 1);
        return ink;
    };
    const char* texts[] = {"+12", "+10", "+8", "+6", "+4", "+2", "0", "-2", "-4"};
    int right = -1;
    for (int k = 0; k < 9; ++k) {
        const int top = 35 + 50 * k;
        // Columns 0 .. 39 hold the labels and nothing else.
        const QRect ink = inkBox(shown, QRect(0, top - 10, 40, 33));
        ASSERT_TRUE(ink.isValid()) << texts[k];
        EXPECT_GE(ink.top(), top) << texts[k];
        EXPECT_LE(ink.top(), top + 3) << texts[k];
        EXPECT_LE(ink.right(), 39) << texts[k];
        if (right < 0)
            right = ink.right();
        // Placed by the glyphs' outlines, rounded outward to whole pixels: the
        // last column of visible ink may fall one short.
        EXPECT_LE(std::abs(ink.right() - right), 1) << texts[k] << " is not right-aligned with the top label";
        // The same text in the window's font, drawn apart.
        QImage alone(80, 40, QImage::Format_RGB32);
        alone.fill(background);
        {
            QPainter painter(&alone);
            painter.setFont(window->font());
            painter.setPen(Qt::black);
            painter.drawText(QPoint(10, 30), QString::fromLatin1(texts[k]));
        }
        const QRect aloneInk = inkBox(alone, alone.rect());
        EXPECT_EQ(Difference(shown.copy(ink), alone.copy(aloneInk)), "") << "label " << texts[k];
    }
}

}  // namespace
}  // namespace picture_test
