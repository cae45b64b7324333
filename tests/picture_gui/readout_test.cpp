// The readout under the pointer in the real window, with the window system's
// own pointer moved over the picture: the value, column and intensity at known
// places, gone when the pointer leaves, following the sweeps under a still
// pointer no more often than the picture paints; with an input, the user's
// units and the position in the sweep, and the band shared with the note.

#include <gtest/gtest.h>

#include <QCursor>
#include <QLabel>
#include <QScreen>
#include <QTest>
#include <fstream>
#include <set>
#include <sstream>

#include "app/input/input_file.h"
#include "app/input/live_input.h"
#include "app/window/pointer_readout.h"
#include "app/window/sweep_loop.h"
#include "app/window/window_input.h"
#include "app/window/stop_flag.h"
#include "app/pace/sweep_rate.h"
#include "picture_window.h"
#include "platform/testing.h"
#include "support/paint_counter.h"

namespace picture_test {
namespace {

using test_support::DistinctIndex;
using test_support::WaitFor;

class ReadoutTest : public PictureWindowTest {
protected:
    void SetUp() override
    {
        PictureWindowTest::SetUp();
        // The pointer of the virtual display starts in its middle, over the picture.
        PointAway();
    }

    QWidget* Window() const { return vcl_testing::WidgetOf(*form_); }
    QWidget* Picture() const { return vcl_testing::WidgetOf(*form_->xmg); }

    // The readout's label: the window's one label besides the input's note.
    QLabel* Line() const
    {
        const QWidget* note = InputNoteLabel() ? vcl_testing::WidgetOf(*InputNoteLabel()) : nullptr;
        for (QLabel* label : Window()->findChildren<QLabel*>())
            if (label != note)
                return label;
        return nullptr;
    }

    // What the readout shows: nothing while its label is hidden.
    std::string LineText() const
    {
        const QLabel* line = Line();
        return line && line->isVisible() ? line->text().toStdString() : std::string();
    }

    ::testing::AssertionResult Reads(const std::string& text)
    {
        ::testing::AssertionResult result =
            WaitFor("the readout reads \"" + text + "\"", [&] { return LineText() == text; });
        if (!result)
            result << " (it reads \"" << LineText() << "\")";
        return result;
    }

    ::testing::AssertionResult Erased()
    {
        ::testing::AssertionResult result =
            WaitFor("the readout is erased", [&] { return LineText().empty() && !PointerOnPicture(); });
        if (!result)
            result << " (it reads \"" << LineText() << "\")";
        return result;
    }

    // To a point of the window outside the picture.
    void PointAtWindow(int x, int y) { QCursor::setPos(Window()->mapToGlobal(QPoint(x, y))); }

    // The palette index that the screen shows at (x, y) of the picture.
    int ShownIndex(int x, int y) const { return DistinctIndex(Shown().pixel(x, y)); }

    // The band above the picture as the screen shows it.
    QImage Band() const
    {
        return Window()
            ->screen()
            ->grabWindow(Window()->winId(), 60, 0, 600, 40)
            .toImage()
            .convertToFormat(QImage::Format_RGB32);
    }
};

// Whether columns [from, to) of the band hold anything but the background of its top row.
bool HasInk(const QImage& band, int from, int to)
{
    for (int y = 0; y < band.height(); ++y)
        for (int x = from; x < to; ++x)
            if (band.pixel(x, y) != band.pixel(0, 0))
                return true;
    return false;
}

std::string Expected(const std::string& value, int column, int intensity)
{
    return "Value " + value + ", column " + std::to_string(column) + ", intensity " +
           std::to_string(intensity);
}

// Three places of a picture of 300 sweeps, then the pointer leaving to the band,
// coming back and leaving the window. A picture row y (0 at the bottom) lies
// 399 - y from its top and names (y - 100) / 200.
TEST_F(ReadoutTest, NamesTheValueColumnAndIntensityUnderThePointerAndGoesWhenItLeaves)
{
    RunSweepsThenEnd(300);
    EXPECT_TRUE(Erased()) << "nothing is shown before the pointer comes over the picture";

    // Row 349 and column 43: the grid, colour 1.
    PointAt(43, 50);
    EXPECT_TRUE(Reads(Expected("+1.245", 43, 1)));
    EXPECT_EQ(ShownIndex(43, 50), 1);

    // Row 300, where the settled signal (1.0) lands: bright after 300 sweeps.
    const int bright = ShownIndex(550, 99);
    EXPECT_GT(bright, 8) << "the place is meant to be one the sweeps pass";
    PointAt(550, 99);
    EXPECT_TRUE(Reads(Expected("+1.000", 550, bright)));

    // Row 9: no sweep comes so low.
    PointAt(200, 390);
    EXPECT_TRUE(Reads(Expected("-0.455", 200, 0)));
    EXPECT_EQ(ShownIndex(200, 390), 0);

    PointAtWindow(300, 20);
    EXPECT_TRUE(Erased()) << "the pointer left for the band above the picture";
    PointAt(0, 399);
    EXPECT_TRUE(Reads(Expected("-0.500", 0, 1)));
    PointAway();
    EXPECT_TRUE(Erased()) << "the pointer left the window";
}

// Under a still pointer the intensity follows the sweeps while they run, and the
// line is painted no more often than the picture: not once per sweep.
TEST_F(ReadoutTest, FollowsTheSweepsUnderAStillPointerNoOftenerThanThePicturePaints)
{
    PointAt(550, 99);
    ASSERT_TRUE(Reads(Expected("+1.000", 550, 0)));
    const test_support::PaintCounter picturePaints(Picture());
    const test_support::PaintCounter linePaints(Line());
    std::set<std::string> seen;
    // Slowly enough that the pixel climbs through many frames before it
    // saturates, however busy the machine.
    SweepRate = 100;
    RunWhile([&] {
        seen.insert(LineText());
        if (SweepCount < 100)
            return true;
        StopFlag = 1;  // ends the loop without a fade, as closing would
        return false;
    });
    const int final = ShownIndex(550, 99);
    EXPECT_GT(final, 8);
    EXPECT_TRUE(Reads(Expected("+1.000", 550, final)));
    EXPECT_GE(seen.size(), 4u) << "the readout did not follow the sweeps while they ran";
    EXPECT_GT(picturePaints.count(), 10);
    // Run's scale repaints the window once, the line with it.
    EXPECT_LE(linePaints.count(), picturePaints.count() + 1)
        << picturePaints.count() << " paints of the picture";
}

// Nothing done, the window is as it was without the readout: the line hidden,
// the focus on Run and Tab going from Run to Stop and back.
TEST_F(ReadoutTest, LeavesTheWindowAsItWasWhileThePointerIsElsewhere)
{
    ASSERT_NE(Line(), nullptr);
    EXPECT_TRUE(Erased());
    EXPECT_EQ(Line()->focusPolicy(), Qt::NoFocus);
    QWidget* run = vcl_testing::WidgetOf(*form_->Button1);
    QWidget* stop = vcl_testing::WidgetOf(*form_->Button2);
    EXPECT_TRUE(WaitFor("Run has the focus", [&] { return run->hasFocus(); }));
    QTest::keyClick(Window()->windowHandle(), Qt::Key_Tab);
    EXPECT_TRUE(WaitFor("Tab goes to Stop", [&] { return stop->hasFocus(); }));
    QTest::keyClick(Window()->windowHandle(), Qt::Key_Tab);
    EXPECT_TRUE(WaitFor("Tab goes back to Run", [&] { return run->hasFocus(); }));
}

// The window reading a file of 10 sweeps of 201 values, all 2.0, in the range
// -4 .. 12: w = -0.5 + 2 (2 + 4) / 16 = 0.25, row 150, whose blocks cover rows
// 150 (the grid's) and 151. A pixel there gets the blocks of its own column
// and of the column to its left: 2 x 8 x 10 = 160.
class ReadoutInputTest : public ReadoutTest {
protected:
    static constexpr int kSweeps = 10;
    virtual int MalformedLines() const { return 0; }

    void BeforeStart() override
    {
        const std::string path = (root_ / "sweeps.csv").string();
        std::ofstream file(path, std::ios::binary);
        for (int k = 0; k < kSweeps; ++k) {
            for (int i = 0; i < 201; ++i)
                file << (i ? "," : "") << "2";
            file << "\n";
            if (k < MalformedLines())
                file << "2,oops\n";
        }
        file.close();
        auto input = std::make_unique<input::InputFile>(path);
        ASSERT_EQ(input->Error(), "");
        WindowInput = std::make_unique<input::LiveInput>(std::move(input), input::Format::Csv, 0,
                                                         input::ValueRange{-4, 12}, messages_);
    }

    std::string NoteText() const { return InputNoteLabel() ? InputNoteLabel()->Caption() : "(no note)"; }
    QWidget* Note() const { return vcl_testing::WidgetOf(*InputNoteLabel()); }

    std::ostringstream messages_;
};

// Column j shows position j (201 - 1) / 599 of a sweep: 40.07 for column 120,
// 100.17 for column 300, written with one decimal (200 / 599 = 0.33 apart).
TEST_F(ReadoutInputTest, NamesTheUsersUnitsAndThePositionInTheLastSweep)
{
    PointAt(120, 248);
    EXPECT_TRUE(Reads(Expected("+2.04", 120, 0))) << "no sweep yet: no position";
    RunWhile([] { return false; });
    ASSERT_EQ(NoteText(), "End of input: 10 sweeps drawn.");
    ASSERT_EQ(ShownIndex(120, 248), 160);
    EXPECT_TRUE(Reads("Value +2.04, column 120 (position 40.1 of 201 values), intensity 160"));
    PointAt(120, 249);
    EXPECT_TRUE(Reads("Value +2.00, column 120 (position 40.1 of 201 values), intensity 1"));
    PointAt(300, 300);
    EXPECT_TRUE(Reads("Value -0.04, column 300 (position 100.2 of 201 values), intensity 0"));
    PointAway();
    EXPECT_TRUE(Erased());
}

// A short note and the line fit the picture's width together: the line stands
// right of the note, which stays as it was on the screen; when the pointer
// leaves, the band is again what it was before, pixel for pixel.
TEST_F(ReadoutInputTest, StandsRightOfAShortNoteAndLeavesItWhole)
{
    RunWhile([] { return false; });
    ASSERT_EQ(NoteText(), "End of input: 10 sweeps drawn.");
    ASSERT_TRUE(WaitFor("the note is on the screen", [&] { return HasInk(Band(), 0, 600); }));
    test_support::DeliverPendingEvents();
    const QImage before = Band();

    PointAt(120, 248);
    ASSERT_TRUE(Reads("Value +2.04, column 120 (position 40.1 of 201 values), intensity 160"));
    EXPECT_TRUE(Note()->isVisible());
    const int noteEnd =
        Note()->x() + Note()->fontMetrics().horizontalAdvance(QString::fromStdString(NoteText()));
    EXPECT_GT(Line()->x(), noteEnd) << "the line does not stand right of the note";
    const int lineLeft = Line()->x() - 60;  // in the band's pixels
    EXPECT_FALSE(HasInk(before, lineLeft, 600)) << "the note reaches where the line stands";
    ASSERT_TRUE(WaitFor("the line is on the screen beside the note, which is whole", [&] {
        const QImage now = Band();
        return now.copy(0, 0, lineLeft, 40) == before.copy(0, 0, lineLeft, 40) && HasInk(now, lineLeft, 600);
    }));

    PointAway();
    EXPECT_TRUE(Erased());
    EXPECT_TRUE(WaitFor("the band is as it was before", [&] { return Band() == before; }));
}

// A note too long to share the band with the line gives way to it while the
// pointer is over the picture and comes back whole when it leaves.
class ReadoutLongNoteTest : public ReadoutInputTest {
protected:
    int MalformedLines() const override { return 10; }
};

TEST_F(ReadoutLongNoteTest, GivesWayToTheLineAndComesBackWhole)
{
    RunWhile([] { return false; });
    ASSERT_EQ(NoteText(), "End of input: 10 sweeps drawn, 10 malformed lines skipped.");
    ASSERT_TRUE(WaitFor("the note is on the screen", [&] { return HasInk(Band(), 0, 600); }));
    test_support::DeliverPendingEvents();
    const QImage before = Band();

    PointAt(120, 248);
    ASSERT_TRUE(Reads("Value +2.04, column 120 (position 40.1 of 201 values), intensity 160"));
    const QFontMetrics metrics(Line()->font());
    ASSERT_GT(metrics.horizontalAdvance(QString::fromStdString(NoteText())) +
                  metrics.horizontalAdvance(Line()->text()),
              600)
        << "the note and the line would fit side by side";
    EXPECT_FALSE(Note()->isVisible());
    EXPECT_EQ(Line()->x(), 60);
    ASSERT_TRUE(
        WaitFor("the line has taken the note's place on the screen", [&] { return Band() != before; }));

    PointAway();
    EXPECT_TRUE(Erased());
    EXPECT_TRUE(Note()->isVisible());
    EXPECT_TRUE(WaitFor("the band is as it was before", [&] { return Band() == before; }));
}

}  // namespace
}  // namespace picture_test
