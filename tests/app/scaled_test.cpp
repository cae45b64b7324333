// On a screen scaled above 96 dots per inch, the window, the picture and what
// the form's canvas draws scale together and stay aligned pixel for pixel.

#include "app/window/form1.h"
#include "support/gui_test.h"
#include "platform/testing.h"

namespace {

using namespace gui_test;

class Scaled : public GuiTest, public ::testing::WithParamInterface<double> {
protected:
    void SetUp() override
    {
        qputenv("QT_SCALE_FACTOR", QByteArray::number(GetParam()));
        GuiTest::SetUp();
        auto done = WhenModal<QFileDialog>([](QFileDialog* d) { Cancel(d); });
        Application->CreateForm(Form1);
        ASSERT_TRUE(*done);
        Form1->Show();
        ASSERT_TRUE(test_support::WaitExposed(vcl_testing::WidgetOf(*Form1)));
    }

    void TearDown() override
    {
        GuiTest::TearDown();
        Form1 = nullptr;
        qunsetenv("QT_SCALE_FACTOR");
    }

    // Device pixel of the window for a logical pixel's top-left corner.
    int Device(int logical) const { return static_cast<int>(std::lround(logical * GetParam())); }
};

TEST_P(Scaled, WindowPictureAndCanvasScaleTogether)
{
    const double scale = GetParam();
    ASSERT_DOUBLE_EQ(vcl_testing::WidgetOf(*Form1)->devicePixelRatioF(), scale);
    // Logical layout unchanged.
    EXPECT_EQ(vcl_testing::WidgetOf(*Form1)->size(), QSize(688, 496));
    EXPECT_EQ(vcl_testing::WidgetOf(*Form1->xmg)->geometry(), QRect(60, 40, 600, 400));

    // Picture: bottom-left and top-right pixels, and a canvas line just left
    // of the picture along its bottom row (window row 439).
    const raster::RowTable rows = Form1->xmg->Rows[0];
    rows[0][0] = 1;
    rows[399][599] = 1;
    Form1->xmg->Canvas()->Draw(0, 0, Form1->xmg->Bmp[0].get());
    Form1->xmg->Update();
    Form1->Canvas()->MoveTo(50, 439);
    Form1->Canvas()->LineTo(60, 439);

    const QImage shown =
        vcl_testing::WidgetOf(*Form1)->grab().toImage().convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(shown.width(), Device(688));
    ASSERT_EQ(shown.height(), Device(496));
    const QRgb green = qRgb(0, 128, 0);
    const QRgb black = qRgb(0, 0, 0);
    // Every device pixel of logical (60, 439) is green, and the canvas line
    // ends in the device column right before it, on the same device rows.
    for (int y = Device(439); y < Device(440); ++y) {
        for (int x = Device(60); x < Device(61); ++x)
            EXPECT_EQ(shown.pixel(x, y), green) << x << "," << y;
        EXPECT_EQ(shown.pixel(Device(60) - 1, y), black) << y;
        EXPECT_EQ(shown.pixel(Device(61), y), black) << y;  // picture pixel (1, 0) is 0: black
    }
    EXPECT_NE(shown.pixel(Device(60) - 1, Device(439) - 1), black);  // above the line: background
    EXPECT_NE(shown.pixel(Device(60) - 1, Device(440)), black);      // below it
    for (int y = Device(40); y < Device(41); ++y)
        for (int x = Device(659); x < Device(660); ++x)
            EXPECT_EQ(shown.pixel(x, y), green) << x << "," << y;
}

INSTANTIATE_TEST_SUITE_P(Factors, Scaled, ::testing::Values(2.0, 1.5), [](const auto& info) {
    return info.param == 2.0 ? std::string("Two") : std::string("OneAndAHalf");
});

}  // namespace
