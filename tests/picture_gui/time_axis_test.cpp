// The time axis through the real window, with --sample-rate 1e6 and --unit V
// on sweeps of 601 values: after Run, the band under the picture (client rows
// 441 .. 455, below the scale's bottom tick) shows, as the screen has it, the eight labels "0 86 171 257 343
// 429 514 600", each the ink of its text in the window's font centred under its
// grid line, and the unit word "µs" once after the last; nothing else is drawn
// there. The readout names the value with its unit and the column's time.

#include <gtest/gtest.h>

#include <QCursor>
#include <QLabel>
#include <QPainter>
#include <QScreen>
#include <array>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/window/readout_text.h"
#include "app/window/scale.h"
#include "app/window/time_axis.h"
#include "app/window/window_input.h"
#include "input_window.h"
#include "text_ink.h"
#include "platform/testing.h"

namespace picture_test {
namespace {

// Row 440 holds the value scale's bottom tick.
constexpr int kBandTop = 441;
constexpr int kBandBottom = 455;  // inclusive
// Inks of one text lie closer than this many columns; texts lie further apart.
constexpr int kTextGap = 4;

class TimeAxisWindowTest : public InputWindowTest {
protected:
    bool FromFile() const override { return true; }
    std::string FileText() const override
    {
        std::string text;
        for (int k = 0; k < 4; ++k) {
            for (int i = 0; i < 601; ++i)
                text += i ? ",0.5" : "0.5";
            text += "\n";
        }
        return text;
    }

    void BeforeStart() override
    {
        InputWindowTest::BeforeStart();
        WindowTime = WindowTimeSettings{.rate = 1e6, .unit = "V"};
    }

    void TearDown() override
    {
        InputWindowTest::TearDown();
        WindowTime = {};
    }

    QWidget* Window() const { return vcl_testing::WidgetOf(*form_); }

    QImage Screen() const
    {
        return Window()
            ->screen()
            ->grabWindow(Window()->winId())
            .toImage()
            .convertToFormat(QImage::Format_RGB32);
    }

    // The readout's text: the window's one visible label besides the input's note.
    std::string ReadoutLine() const
    {
        const QWidget* note = InputNoteLabel() ? vcl_testing::WidgetOf(*InputNoteLabel()) : nullptr;
        for (const QLabel* label : Window()->findChildren<QLabel*>())
            if (label != note && label->isVisible())
                return label->text().toStdString();
        return {};
    }
};

// The inks in rows top .. bottom of `shown` right of the value scale's ticks
// (whose bottom label reaches row 448), left to right, split where kTextGap
// or more columns hold none.
std::vector<QRect> InksInRows(const QImage& shown, int top, int bottom, QRgb background)
{
    std::vector<QRect> inks;
    int lastInkColumn = -kTextGap - 1;
    for (int x = kTickLeft; x < shown.width(); ++x)
        for (int y = top; y <= bottom; ++y) {
            if (shown.pixel(x, y) == background)
                continue;
            if (x - lastInkColumn > kTextGap)
                inks.emplace_back();
            inks.back() |= QRect(x, y, 1, 1);
            lastInkColumn = x;
        }
    return inks;
}

std::string Described(const std::vector<QRect>& inks)
{
    std::string text = std::to_string(inks.size()) + " texts:";
    for (const QRect& ink : inks)
        text += " columns " + std::to_string(ink.left()) + ".." + std::to_string(ink.right()) + " rows " +
                std::to_string(ink.top()) + ".." + std::to_string(ink.bottom()) + ";";
    return text;
}

TEST_F(TimeAxisWindowTest, LabelsUnderTheGridLinesAndTheUnitOnce)
{
    RunWhile([] { return false; });
    ASSERT_EQ(Note(), "End of input: 4 sweeps drawn.");
    const std::array<const char*, 8> texts = {"0", "86", "171", "257", "343", "429", "514", "600"};
    const std::array<int, 8> columns = {0, 86, 171, 257, 342, 428, 513, 599};
    QImage shown;
    QRgb background = 0;
    std::vector<QRect> inks;
    ASSERT_TRUE(test_support::WaitFor("nine texts under the picture", [&] {
        shown = Screen();
        background = shown.pixel(5, 470);
        inks = InksInRows(shown, kBandTop, kBandBottom, background);
        return inks.size() == texts.size() + 1;
    })) << Described(inks);
    for (std::size_t k = 0; k < texts.size(); ++k) {
        const QRect& ink = inks[k];
        // Centred: the ink's middle within a column of the grid line's.
        const double middle = ink.left() + (ink.width() - 1) / 2.0;
        EXPECT_NEAR(middle, 60 + columns[k], 1.0) << texts[k];
        EXPECT_EQ(InkDifference(shown.copy(ink),
                                TextAlone(QString::fromUtf8(texts[k]), Window()->font(), background)),
                  "")
            << "label " << texts[k];
    }
    const QRect& unit = inks.back();
    EXPECT_LT(unit.right(), shown.width());
    EXPECT_EQ(InkDifference(shown.copy(unit), TextAlone(QStringLiteral("µs"), Window()->font(), background)),
              "")
        << "the unit word";
    // The band's rows only: nothing of the axis reaches the picture or the buttons' rows.
    for (const QRect& ink : inks) {
        EXPECT_GE(ink.top(), kBandTop);
        EXPECT_LE(ink.bottom(), kBandBottom);
    }
}

// Column 120 of sweeps of 601 values at 1 MHz stands for 120 · 600 / 599 = 120.2
// µs; columns lie 1.0017 µs apart: whole microseconds.
TEST_F(TimeAxisWindowTest, ReadoutNamesTheUnitAndTheTime)
{
    RunWhile([] { return false; });
    ASSERT_EQ(Note(), "End of input: 4 sweeps drawn.");
    PointAt(120, 300);
    const std::string expected = "Value " + RowValueText(399 - 300, input::kDefaultRange) +
                                 " V, time 120 µs, column 120 (position 120 of 601 values), intensity 0";
    EXPECT_TRUE(
        test_support::WaitFor("the readout names the time", [&] { return ReadoutLine() == expected; }))
        << "it reads \"" << ReadoutLine() << "\", not \"" << expected << "\"";
}

}  // namespace
}  // namespace picture_test
