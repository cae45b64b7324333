// The picture kept up by copying only what changed, against the whole copy made
// afresh every time: seeded random runs of changed pixels and rows, new
// palettes, moves (inside the picture and clipped at its edges), new sizes, and
// writes to the picture that the keeper is told of; and the part it says it
// wrote holds every pixel that changed.

#include <gtest/gtest.h>

#include <QImage>
#include <cstdint>
#include <random>

#include "platform/bitmap.h"
#include "platform/testing.h"

namespace {

using vcl_testing::CopyThroughPalette;
using vcl_testing::PaletteCopyKeeper;

HPALETTE RandomPalette(std::mt19937& random)
{
    LOGPALETTE record{};
    record.palVersion = 0x300;
    record.palNumEntries = 256;
    for (PALETTEENTRY& entry : record.palPalEntry)
        entry = PALETTEENTRY{static_cast<std::uint8_t>(random()), static_cast<std::uint8_t>(random()),
                             static_cast<std::uint8_t>(random()), 0};
    return CreatePalette(record);
}

void FillRandomly(TBitmap& bitmap, std::mt19937& random)
{
    for (int row = 0; row < bitmap.Height(); ++row)
        for (int column = 0; column < bitmap.Width(); ++column)
            bitmap.ScanLine(row)[column] = static_cast<std::uint8_t>(random());
}

// Few distinct indices, so that a changed pixel often keeps its index and a
// row's first or last pixel often changes.
std::uint8_t FewIndices(std::mt19937& random)
{
    return static_cast<std::uint8_t>(random() % 4);
}

TEST(PaletteCopyKeeperTest, GivesTheWholeCopyAfterEveryChange)
{
    std::mt19937 random(1234);
    TBitmap bitmap;
    bitmap.SetWidth(37);
    bitmap.SetHeight(23);
    bitmap.SetPalette(RandomPalette(random));
    FillRandomly(bitmap, random);

    QImage kept(40, 30, QImage::Format_RGB32);
    kept.fill(Qt::white);
    QImage whole = kept.copy();
    PaletteCopyKeeper keeper;
    int x = 1;
    int y = 2;
    for (int step = 0; step < 20000; ++step) {
        const bool empty = bitmap.Width() == 0 || bitmap.Height() == 0;
        const auto action = random() % 100;
        if (empty && action < 70) {
            // nothing to change in an empty bitmap
        } else if (action < 60) {  // a few pixels
            for (auto k = random() % 6; k > 0; --k)
                bitmap.ScanLine(static_cast<int>(
                    random() % static_cast<unsigned>(
                                   bitmap.Height())))[random() % static_cast<unsigned>(bitmap.Width())] =
                    FewIndices(random);
        } else if (action < 70) {  // a whole row, as a fade lowers it
            std::uint8_t* row =
                bitmap.ScanLine(static_cast<int>(random() % static_cast<unsigned>(bitmap.Height())));
            for (int column = 0; column < bitmap.Width(); ++column)
                row[column] = FewIndices(random);
        } else if (action < 75) {
            bitmap.SetPalette(random() % 2 ? RandomPalette(random) : HPALETTE{});
        } else if (action < 82) {  // another place, sometimes past an edge
            x = static_cast<int>(random() % 20) - 10;
            y = static_cast<int>(random() % 20) - 10;
        } else if (action < 85) {
            bitmap.SetWidth(static_cast<int>(random() % 50));
            bitmap.SetHeight(static_cast<int>(random() % 40));
        } else if (action < 90) {  // the picture written by someone else, who says so
            const QRgb colour = static_cast<QRgb>(random()) | 0xFF000000u;
            const int px = static_cast<int>(random() % 40);
            const int py = static_cast<int>(random() % 30);
            for (QImage* image : {&kept, &whole})
                image->setPixel(px, py, colour);
            keeper.Forget();
        } else if (action < 91) {  // a new picture
            kept = QImage(40 + static_cast<int>(random() % 3), 30, QImage::Format_RGB32);
            kept.fill(Qt::white);
            whole = kept.copy();
        }
        const QImage before = kept.copy();
        const QRect written = keeper.Copy(bitmap, kept, x, y);
        CopyThroughPalette(bitmap, whole, x, y);
        ASSERT_EQ(kept, whole) << "step " << step << ", action " << action;
        // What it says it wrote holds every pixel that changed, inside the picture.
        ASSERT_TRUE(written.isEmpty() || kept.rect().contains(written)) << "step " << step;
        for (int py = 0; py < kept.height(); ++py) {
            for (int px = 0; px < kept.width(); ++px) {
                if (before.size() == kept.size() && before.pixel(px, py) != kept.pixel(px, py)) {
                    ASSERT_TRUE(written.contains(px, py))
                        << "step " << step << ", (" << px << ", " << py << ")";
                }
            }
        }
    }
}

// A copy of the picture taken between two copies (as a grab or the clipboard
// takes one) keeps what it showed; the picture goes on as the whole copy.
TEST(PaletteCopyKeeperTest, ACopyOfThePictureTakenBetweenKeepsWhatItShowed)
{
    std::mt19937 random(99);
    TBitmap bitmap;
    bitmap.SetWidth(16);
    bitmap.SetHeight(8);
    bitmap.SetPalette(RandomPalette(random));
    FillRandomly(bitmap, random);
    QImage picture(16, 8, QImage::Format_RGB32);
    PaletteCopyKeeper keeper;
    keeper.Copy(bitmap, picture, 0, 0);
    const QImage taken = picture;  // shares the data until one side is written
    const QImage before = picture.copy();
    bitmap.ScanLine(3)[5] = static_cast<std::uint8_t>(bitmap.ScanLine(3)[5] + 1);
    keeper.Copy(bitmap, picture, 0, 0);
    EXPECT_EQ(taken, before);
    QImage whole(16, 8, QImage::Format_RGB32);
    CopyThroughPalette(bitmap, whole, 0, 0);
    EXPECT_EQ(picture, whole);
}

}  // namespace
