// The image component: construction, row tables, palettes, font angle,
// registration, and what its canvas shows.

#include <QImage>
#include <QPointer>
#include <QWidget>
#include <cstring>

#include "support/gui_test.h"
#include "raster/decay.h"
#include "raster/deposits.h"
#include "ximage3/ximage3.h"
#include "platform/testing.h"

namespace {

using gui_test::GuiTest;

class XImage3 : public GuiTest {};

PALETTEENTRY EntryOf(const TBitmap& bitmap, unsigned index)
{
    PALETTEENTRY entry{1, 2, 3, 4};
    EXPECT_EQ(GetPaletteEntries(bitmap.Palette(), index, 1, &entry), 1u);
    return entry;
}

bool operator==(const PALETTEENTRY& a, const PALETTEENTRY& b)
{
    return a.peRed == b.peRed && a.peGreen == b.peGreen && a.peBlue == b.peBlue && a.peFlags == b.peFlags;
}

TEST_F(XImage3, OwnerConstructorMakesThreeEmptyPalettedBitmaps)
{
    TXImage3 image(nullptr);
    EXPECT_EQ(image.NumBmp, 3);
    EXPECT_TRUE(image.PalFile.empty());
    ASSERT_EQ(image.Bmp.size(), 3u);
    ASSERT_EQ(image.LogPal.size(), 3u);
    ASSERT_EQ(image.Rows.size(), 3u);
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(image.Bmp[i]->Width(), 0);
        EXPECT_EQ(image.Bmp[i]->Height(), 0);
        EXPECT_EQ(image.Bmp[i]->PixelFormat(), pf8bit);
        EXPECT_TRUE(image.Bmp[i]->Palette());
        EXPECT_EQ(image.LogPal[i]->palVersion, 0x300);
        EXPECT_EQ(image.LogPal[i]->palNumEntries, 256);
        EXPECT_EQ(image.Rows[i].size(), 8u);  // placeholder
    }
    for (std::uint8_t b : image.Pal)
        ASSERT_EQ(b, 0);
}

TEST_F(XImage3, CountConstructorMakesThatManyBitmaps)
{
    for (int count : {0, 1, 5}) {
        SCOPED_TRACE(count);
        TXImage3 image(nullptr, count);
        EXPECT_EQ(image.NumBmp, count);
        EXPECT_EQ(image.Bmp.size(), static_cast<std::size_t>(count));
        EXPECT_EQ(image.LogPal.size(), static_cast<std::size_t>(count));
        EXPECT_EQ(image.Rows.size(), static_cast<std::size_t>(count));
    }
}

struct ResizeCase {
    const char* name;
    int width, height;
    int expectWidth, expectHeight;
};

TEST_F(XImage3, ResizeBmpRoundsAndBuildsBottomUpRowTable)
{
    const ResizeCase cases[] = {
        {"600 x 400 kept", 600, 400, 600, 400},
        {"601 x 401 rounded up", 601, 401, 608, 402},
        {"1 x 1", 1, 1, 8, 2},
        {"0 x 0 empty", 0, 0, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TXImage3 image(nullptr);
        image.ResizeBmp(0, c.width, c.height);
        TBitmap& bitmap = *image.Bmp[0];
        ASSERT_EQ(bitmap.Width(), c.expectWidth);
        ASSERT_EQ(bitmap.Height(), c.expectHeight);
        const TRowTable& rows = image.Rows[0];
        ASSERT_EQ(rows.size(), static_cast<std::size_t>(c.expectHeight));
        const raster::RowTable table = rows;  // converts without a cast
        for (int k = 0; k < c.expectHeight; ++k) {
            ASSERT_EQ(table[k], bitmap.ScanLine(c.expectHeight - 1 - k)) << "entry " << k;
            ASSERT_EQ(table[k] - table[0], static_cast<std::ptrdiff_t>(k) * c.expectWidth) << "entry " << k;
        }
    }
}

TEST_F(XImage3, ResizeBmpTwiceRebuildsAnEqualTable)
{
    TXImage3 image(nullptr);
    image.ResizeBmp(1, 600, 400);
    std::vector<std::uint8_t*> first(image.Rows[1].data(), image.Rows[1].data() + image.Rows[1].size());
    image.ResizeBmp(1, 600, 400);
    std::vector<std::uint8_t*> second(image.Rows[1].data(), image.Rows[1].data() + image.Rows[1].size());
    EXPECT_EQ(first, second);
    EXPECT_EQ(second.size(), 400u);
}

// The whole picture is one run of height x width bytes from entry 0: writing
// it through the table and reading it back through ScanLine must agree.
TEST_F(XImage3, RowTableAddressesThePixelsThatScanLineSees)
{
    TXImage3 image(nullptr);
    image.ResizeBmp(0, 24, 6);
    const raster::RowTable rows = image.Rows[0];
    for (int i = 0; i < 24 * 6; ++i)
        rows[0][i] = static_cast<std::uint8_t>(i);
    TBitmap& bitmap = *image.Bmp[0];
    for (int y = 0; y < 6; ++y)
        for (int x = 0; x < 24; ++x)
            ASSERT_EQ(bitmap.ScanLine(5 - y)[x], static_cast<std::uint8_t>(y * 24 + x)) << x << "," << y;
}

// The raster kit takes a row table as it stands: a whole-picture pass from
// entry 0 and a 2 x 2 block reached through the stride both land where the
// bitmap keeps those pixels.
TEST_F(XImage3, RowTablesPassToTheRasterKitAsTheyStand)
{
    TXImage3 image(nullptr);
    image.ResizeBmp(0, 16, 4);
    TBitmap& bitmap = *image.Bmp[0];
    for (int row = 0; row < 4; ++row)
        std::memset(bitmap.ScanLine(row), 10, 16);
    raster::Fade(image.Rows[0], 4, 16, 3);
    raster::AddDot2x2(image.Rows[0], 14, 2, 100);
    for (int row = 0; row < 4; ++row)
        for (int col = 0; col < 16; ++col) {
            const bool inDot = col >= 14 && (row == 0 || row == 1);  // rows 2 and 3 from the bottom
            ASSERT_EQ(bitmap.ScanLine(row)[col], inDot ? 107 : 7) << col << "," << row;
        }
}

TEST_F(XImage3, AssignPaletteCopiesRedGreenBlueAndClearsFlags)
{
    TXImage3 image(nullptr);
    image.Pal[4] = 0;
    image.Pal[5] = 128;
    image.Pal[6] = 0;
    image.Pal[7] = 77;  // never read
    image.Pal[4 * 200 + 3] = 1;
    image.AssignPalette(0);
    const LOGPALETTE& record = *image.LogPal[0];
    EXPECT_EQ(record.palVersion, 0x300);
    EXPECT_EQ(record.palNumEntries, 256);
    for (unsigned n = 0; n < 256; ++n) {
        const PALETTEENTRY expect = n == 1 ? PALETTEENTRY{0, 128, 0, 0} : PALETTEENTRY{0, 0, 0, 0};
        ASSERT_TRUE(record.palPalEntry[n] == expect) << "entry " << n;
        ASSERT_TRUE(EntryOf(*image.Bmp[0], n) == expect) << "bitmap entry " << n;
    }
    // Only the bitmap asked for changes.
    image.Pal[4 * 9] = 50;
    image.AssignPalette(2);
    EXPECT_EQ(EntryOf(*image.Bmp[2], 9).peRed, 50);
    EXPECT_EQ(EntryOf(*image.Bmp[0], 9).peRed, 0);
}

// The application's order: palette first, then the row table. The table made
// afterwards addresses the bitmap's current storage.
TEST_F(XImage3, RowTableMadeAfterAssignPaletteStaysValid)
{
    TXImage3 image(nullptr);
    image.ResizeBmp(0, 16, 4);
    image.AssignPalette(0);
    image.ResizeBmp(0, 16, 4);
    EXPECT_EQ(image.Rows[0].data()[0], image.Bmp[0]->ScanLine(3));
    image.Rows[0].data()[3][15] = 9;
    EXPECT_EQ(image.Bmp[0]->ScanLine(0)[15], 9);
}

// A draw pending on the canvas refers to a bitmap: when that bitmap goes, the
// copy is finished first, so the picture keeps what was drawn.
TEST_F(XImage3, PendingDrawIsFinishedWhenItsBitmapIsDestroyed)
{
    TXImage3 image(nullptr, 2);
    image.SetBounds(0, 0, 8, 2);
    image.Pal[4 * 3 + 1] = 255;  // entry 3 green
    image.AssignPalette(1);
    image.ResizeBmp(1, 8, 2);
    image.Rows[1].data()[1][2] = 3;  // top row, column 2
    image.Canvas()->Draw(0, 0, image.Bmp[1].get());
    image.Bmp[1].reset();
    const QImage shown = vcl_testing::WidgetOf(image)->grab().toImage();
    EXPECT_EQ(shown.pixel(2, 0), qRgb(0, 255, 0));
    EXPECT_EQ(shown.pixel(3, 0), qRgb(0, 0, 0));
}

// Destroying the component, also with a draw still pending on its canvas and
// a repaint asked for, ends its widget; the event loop runs on without it (the
// leak checker of the sanitizer build watches the rest).
TEST_F(XImage3, DestructionWithADrawPendingEndsTheWidget)
{
    auto image = std::make_unique<TXImage3>(nullptr, 4);
    image->SetBounds(0, 0, 16, 8);
    image->ResizeBmp(0, 16, 8);
    image->AssignPalette(1);
    QWidget* widget = vcl_testing::WidgetOf(*image);
    widget->show();
    ASSERT_TRUE(test_support::WaitExposed(widget));
    const QPointer<QWidget> watched(widget);
    image->Canvas()->Draw(0, 0, image->Bmp[0].get());
    image.reset();
    EXPECT_TRUE(watched.isNull()) << "the widget outlived its control";
    test_support::DeliverPendingEvents();  // a repaint or timer left behind would run here
}

TEST_F(XImage3, DrawShowsThePictureThroughTheBitmapsPalette)
{
    TXImage3 image(nullptr);
    image.SetBounds(0, 0, 16, 8);
    image.Pal[4 * 1 + 1] = 128;                              // entry 1: (0, 128, 0)
    image.Pal[4 * 7 + 0] = 200, image.Pal[4 * 7 + 2] = 100;  // entry 7: (200, 0, 100)
    image.Pal[4 * 255 + 0] = image.Pal[4 * 255 + 1] = image.Pal[4 * 255 + 2] = 255;
    image.AssignPalette(0);
    image.ResizeBmp(0, 16, 8);
    const raster::RowTable rows = image.Rows[0];
    rows[0][0] = 1;   // bottom-left
    rows[7][15] = 7;  // top-right
    rows[3][5] = 255;
    image.Canvas()->Draw(0, 0, image.Bmp[0].get());
    const QImage shown = vcl_testing::WidgetOf(image)->grab().toImage().convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(shown.size(), QSize(16, 8));
    EXPECT_EQ(shown.pixel(0, 7), qRgb(0, 128, 0));
    EXPECT_EQ(shown.pixel(15, 0), qRgb(200, 0, 100));
    EXPECT_EQ(shown.pixel(5, 4), qRgb(255, 255, 255));
    EXPECT_EQ(shown.pixel(1, 1), qRgb(0, 0, 0));
}

// Draw only records the bitmap; what is shown is the bitmap as it is when the
// control paints, and a change of palette first finishes the pending copy.
TEST_F(XImage3, PendingDrawIsFinishedBeforeThePaletteChanges)
{
    TXImage3 image(nullptr);
    image.SetBounds(0, 0, 8, 2);
    image.Pal[4 * 3 + 0] = 255;  // entry 3 red
    image.AssignPalette(0);
    image.ResizeBmp(0, 8, 2);
    image.Rows[0].data()[0][0] = 3;
    image.Canvas()->Draw(0, 0, image.Bmp[0].get());
    image.Pal[4 * 3 + 0] = 0;
    image.Pal[4 * 3 + 2] = 255;  // entry 3 blue from now on
    image.AssignPalette(0);      // the copy drawn before keeps red
    const QImage shown = vcl_testing::WidgetOf(image)->grab().toImage();
    EXPECT_EQ(shown.pixel(0, 1), qRgb(255, 0, 0));
}

TEST_F(XImage3, CanvasPictureHasTheControlsSizeAtFirstUse)
{
    TXImage3 image(nullptr);
    image.SetBounds(0, 0, 40, 30);
    image.Canvas();
    image.SetBounds(0, 0, 80, 60);
    image.Canvas()->MoveTo(0, 0);
    image.Canvas()->LineTo(80, 0);
    const QImage shown = vcl_testing::WidgetOf(image)->grab().toImage();
    EXPECT_EQ(shown.pixel(39, 0), qRgb(0, 0, 0));
    EXPECT_NE(shown.pixel(41, 0), qRgb(0, 0, 0));  // beyond the 40 x 30 picture
}

// Height of the ink in a picture, and its width.
QRect InkBounds(const QImage& image, QRgb background)
{
    QRect bounds;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixel(x, y) != background)
                bounds |= QRect(x, y, 1, 1);
    return bounds;
}

TEST_F(XImage3, SetFontAngle900MakesTextRunUpward)
{
    TXImage3 image(nullptr);
    image.SetBounds(0, 0, 200, 200);
    TCanvas* canvas = image.Canvas();
    canvas->Font.SetHeight(-16);
    LOGFONT before;
    ASSERT_GT(GetObject(canvas->Font.Handle(), sizeof(LOGFONT), &before), 0);

    image.SetFontAngle(canvas, 900);
    LOGFONT after;
    ASSERT_GT(GetObject(canvas->Font.Handle(), sizeof(LOGFONT), &after), 0);
    EXPECT_EQ(after.lfEscapement, 900);
    EXPECT_EQ(after.lfOrientation, 900);
    EXPECT_EQ(after.lfOutPrecision, OUT_TT_ONLY_PRECIS);
    EXPECT_EQ(after.lfHeight, before.lfHeight);
    EXPECT_EQ(after.lfClipPrecision, before.lfClipPrecision);
    EXPECT_EQ(after.lfQuality, before.lfQuality);
    EXPECT_EQ(after.lfPitchAndFamily, before.lfPitchAndFamily);
    EXPECT_STREQ(after.lfFaceName, before.lfFaceName);

    canvas->Brush.Style = bsClear;
    canvas->TextOut(100, 150, "Upward text");
    const QRect ink = InkBounds(vcl_testing::WidgetOf(image)->grab().toImage(), qRgb(255, 255, 255));
    ASSERT_TRUE(ink.isValid());
    EXPECT_GT(ink.height(), 3 * ink.width());  // runs vertically
    EXPECT_LE(ink.bottom(), 151);              // from the reference point upward
    // The top of the text cell faces left, so the glyphs lie right of x.
    EXPECT_GE(ink.left(), 99);
    EXPECT_LE(ink.right(), 100 + 20);
}

TEST_F(XImage3, RegisterPutsTheClassOnTheSamplesPage)
{
    EXPECT_TRUE(RegisteredComponents("Samples").empty());
    Register();
    const auto classes = RegisteredComponents("Samples");
    ASSERT_EQ(classes.size(), 1u);
    EXPECT_EQ(classes[0].Name, "TXImage3");
    auto made = classes[0].Create(nullptr);
    auto* image = dynamic_cast<TXImage3*>(made.get());
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->NumBmp, 3);
}

}  // namespace
