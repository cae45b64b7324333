// The scale of a user's range through the real window: every label's ink, as
// the screen shows it, lies inside its cell (columns 0 .. 39, left of the ticks,
// and the rows of its own line) and is its text in the window's font, uncut;
// the note of an offset or power of ten is shown once, above the top label, and
// nothing else is drawn left of the ticks.

#include <gtest/gtest.h>

#include <QPainter>
#include <QScreen>
#include <algorithm>
#include <cstdlib>
#include <array>
#include <string>

#include "app/window/band.h"
#include "app/window/scale.h"
#include "input_window.h"
#include "text_ink.h"
#include "platform/testing.h"
#include "support/case_name.h"

namespace picture_test {
namespace {

struct ScaleCase {
    const char* name;
    input::ValueRange range;
    std::array<const char*, 9> texts;  // top to bottom
    const char* note;                  // empty: none
};

void PrintTo(const ScaleCase& c, std::ostream* out)
{
    *out << c.name;
}

// The texts that the rule in scale_labels.h gives in Liberation Sans, the face
// the window chooses here.
const ScaleCase kCases[] = {
    {"HundredMillions",
     {0, 123456789},
     {"+1.235", "+1.080", "+0.926", "+0.772", "+0.617", "+0.463", "+0.309", "+0.154", "0.000"},
     "\u00d71e8"},
    {"AMillionAndOne",
     {1000000, 1000001},
     {"+1.000", "+0.875", "+0.750", "+0.625", "+0.500", "+0.375", "+0.250", "+0.125", "0.000"},
     "+1000000"},
    {"NearlyTheLargestDouble",
     {0, 1.7e308},
     {"+1.700", "+1.487", "+1.275", "+1.062", "+0.850", "+0.637", "+0.425", "+0.212", "0.000"},
     "\u00d71e308"},
    {"Billionths",
     {-1e-9, 1e-9},
     {"+1.00", "+0.75", "+0.50", "+0.25", "0.00", "-0.25", "-0.50", "-0.75", "-1.00"},
     "\u00d71e-9"},
    // Wider than the corner: the note runs right above the band's line.
    {"ASecondOfAClock",
     {1734512345, 1734512346},
     {"+1.000", "+0.875", "+0.750", "+0.625", "+0.500", "+0.375", "+0.250", "+0.125", "0.000"},
     "+1734512345"},
    {"Percent",
     {0, 100},
     {"+100.0", "+87.5", "+75.0", "+62.5", "+50.0", "+37.5", "+25.0", "+12.5", "0.0"},
     ""},
    {"Celsius",
     {-273.15, 1000},
     {"+1000", "+841", "+682", "+523", "+363", "+204", "+45", "-114", "-273"},
     ""},
};

class RangeScaleWindowTest : public InputWindowTest, public ::testing::WithParamInterface<ScaleCase> {
protected:
    input::ValueRange Range() const override { return GetParam().range; }
};

TEST_P(RangeScaleWindowTest, EveryLabelFitsItsCellAndTheNoteIsShownOnce)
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
    const int lineHeight = window->fontMetrics().height();
    const auto labelRow = [&](int y) {
        for (int k = 0; k < 9; ++k)
            if (y >= 35 + 50 * k && y < 35 + 50 * k + lineHeight)
                return k;
        return -1;
    };

    // Left of the ticks, below the band's top: label ink in label rows, the
    // corner note's ink above the top label, nothing else.
    QRect labelInk[9];
    QRect noteInk;
    for (int y = 0; y < shown.height(); ++y)
        for (int x = 0; x < kTickLeft; ++x) {
            if (shown.pixel(x, y) == background)
                continue;
            const int k = labelRow(y);
            if (k >= 0)
                labelInk[k] |= QRect(x, y, 1, 1);
            else if (y < 35)
                noteInk |= QRect(x, y, 1, 1);
            else
                ADD_FAILURE() << "ink at (" << x << ", " << y << ") outside every label's cell";
        }
    // The note may reach on to the picture's column 60 in the corner, and
    // further right above the band's line.
    for (int y = 0; y < 35; ++y)
        for (int x = kTickLeft; x < shown.width(); ++x)
            if ((x < 60 || y < kBandLineTop) && shown.pixel(x, y) != background)
                noteInk |= QRect(x, y, 1, 1);

    int zeros = 0;
    for (int k = 0; k < 9; ++k) {
        const char* text = GetParam().texts[k];
        ASSERT_TRUE(labelInk[k].isValid()) << text;
        EXPECT_GE(labelInk[k].left(), 0) << text;
        EXPECT_LE(labelInk[k].right(), kTickLeft - 1) << text;
        zeros += std::string(text) == "0" ? 1 : 0;

        // Uncut: the whole of the text's ink in the window's font.
        EXPECT_EQ(InkDifference(shown.copy(labelInk[k]),
                                TextAlone(QString::fromUtf8(text), window->font(), background)),
                  "")
            << "label " << text;
    }
    EXPECT_LE(zeros, 1) << "labels read 0 more than once";

    const QString note = QString::fromUtf8(GetParam().note);
    if (note.isEmpty()) {
        EXPECT_FALSE(noteInk.isValid()) << "a note where none is needed";
        return;
    }
    ASSERT_TRUE(noteInk.isValid()) << "no note";
    EXPECT_GE(noteInk.left(), 0);
    EXPECT_LT(noteInk.bottom(), 35) << "the note reaches the top label";
    if (noteInk.right() >= 60) {
        EXPECT_LT(noteInk.bottom(), kBandLineTop) << "a wide note reaches the band's line";
    }
    // Once: the ink of the whole region is that of one note.
    EXPECT_EQ(InkDifference(shown.copy(noteInk), TextAlone(note, window->font(), background)), "")
        << "the note";
}

INSTANTIATE_TEST_SUITE_P(Ranges, RangeScaleWindowTest, ::testing::ValuesIn(kCases), test_support::CaseName());

}  // namespace
}  // namespace picture_test
