// The face that start-up gives the window's font, so that the scale's labels
// end before the ticks.

#include "app/window/scale.h"
#include "support/gui_test.h"
#include "ximage3/ximage3.h"

namespace {

using namespace gui_test;

struct Label {
    int x;
    const char* text;
};
constexpr Label kLabels[] = {{12, "+1.50"}, {12, "+1.25"}, {12, "+1.00"}, {12, "+0.75"}, {12, "+0.50"},
                             {12, "+0.25"}, {18, "0.00"},  {15, "-0.25"}, {15, "-0.50"}};

class LabelFace : public GuiTest {};

TEST_F(LabelFace, ChosenFaceIsInstalledAndItsLabelsEndBeforeTheTicks)
{
    TXImage3 image(nullptr, 1);
    TCanvas& canvas = *image.Canvas();
    canvas.Font.SetName("MS Sans Serif");
    canvas.Font.SetHeight(-11);
    const AnsiString face = ChooseLabelFace(canvas);
    // The test machine has Liberation Sans (scripts/deps.sh), which fits.
    ASSERT_FALSE(face.empty());
    EXPECT_EQ(canvas.Font.Name(), "MS Sans Serif");  // left as it was
    EXPECT_EQ(canvas.Font.Height(), -11);
    canvas.Font.SetName(face);
    EXPECT_EQ(canvas.TextFace(), face);
    for (const Label& label : kLabels)
        EXPECT_LE(label.x + canvas.TextInkBounds(label.text).Right, kTickLeft) << face << " " << label.text;
    // DejaVu Sans, the usual default face, is too wide for them.
    canvas.Font.SetName("DejaVu Sans");
    EXPECT_GT(12 + canvas.TextInkBounds("+1.50").Right, kTickLeft);
}

TEST_F(LabelFace, NoFaceWhenNoneFitsAtTheFontsSize)
{
    TXImage3 image(nullptr, 1);
    TCanvas& canvas = *image.Canvas();
    canvas.Font.SetName("MS Sans Serif");
    canvas.Font.SetHeight(-16);
    EXPECT_EQ(ChooseLabelFace(canvas), "");
    EXPECT_EQ(canvas.Font.Name(), "MS Sans Serif");
    EXPECT_EQ(canvas.Font.Height(), -16);
}

}  // namespace
