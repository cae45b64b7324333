// The palette changed in the real window's menu: the shipped palettes it
// offers and which one is checked, a change during a run (the colours on the
// screen change at once, the picture's indices do not, and a saved picture goes
// through the new palette), and "Open Palette File…" with a good file, a short
// one and a cancelled dialog.

#include <gtest/gtest.h>

#include <QFile>
#include <QTest>
#include <array>
#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

#include "app/files/palette_option.h"
#include "app/window/stop_flag.h"
#include "app/window/sweep_loop.h"
#include "picture_window.h"
#include "support/file_dialog.h"

namespace picture_test {
namespace {

using test_support::RowOfScreenRow;

// Another palette whose colours all differ: entry i is (255 - i, i, 170), so
// that no colour is one of the distinct palette's.
std::string ReversedPalette()
{
    std::string bytes;
    for (int i = 0; i < 256; ++i)
        bytes += {static_cast<char>(255 - i), static_cast<char>(i), static_cast<char>(170), '\0'};
    return bytes;
}

// Entry `index` of the reversed palette as the screen shows it: entry 1 dark green.
std::uint32_t ReversedColour(int index)
{
    const auto i = static_cast<std::uint32_t>(index);
    return index == 1 ? 0xFF008000u : 0xFF000000u | (255u - i) << 16 | i << 8 | 170u;
}

void WriteFile(const fs::path& path, const std::string& bytes)
{
    std::ofstream out(path, std::ios::binary);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

class PaletteWindowTest : public PictureWindowTest {
protected:
    fs::path Shipped() const { return root_ / "shipped"; }

    // The shipped folder: two palettes, one with its extension in capitals, and
    // a file that is no palette.
    void BeforeStart() override
    {
        fs::create_directories(Shipped());
        WriteFile(Shipped() / "reversed.pal", ReversedPalette());
        WriteFile(Shipped() / "DISTINCT.PAL", test_support::DistinctPalette());
        WriteFile(Shipped() / "readme.txt", "not a palette");
        ShippedPaletteFolder = Shipped().string();
    }

    std::pair<QStringList, QString> PaletteItems() { return SubmenuItems(QStringLiteral("Palette")); }

    std::vector<std::uint8_t> Indices() const
    {
        std::vector<std::uint8_t> indices;
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x)
                indices.push_back(form_->xmg->Rows[0].data()[y][x]);
        return indices;
    }

    // Where `image` (top row first) differs from bitmap 0's indices through
    // `colour`; empty when it shows them all.
    std::string NotShownThrough(const QImage& image, std::uint32_t (*colour)(int)) const
    {
        if (image.size() != QSize(kWidth, kHeight))
            return "a picture of another size";
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x) {
                const int index = form_->xmg->Rows[0].data()[RowOfScreenRow(y)][x];
                if ((image.pixel(x, y) | 0xFF000000u) != colour(index))
                    return "(" + std::to_string(x) + ", " + std::to_string(y) + ") from the top, index " +
                           std::to_string(index);
            }
        return {};
    }
};

std::uint32_t Distinct(int index)
{
    return test_support::DistinctColour(index);
}

// The palettes of the shipped folder by file name, then "Open Palette File…";
// the start-up palette lies elsewhere, so none is checked until one is chosen.
TEST_F(PaletteWindowTest, OffersTheShippedPalettesByNameAndChecksTheOneChosen)
{
    const QStringList offered = {QStringLiteral("DISTINCT.PAL"), QStringLiteral("reversed.pal"),
                                 QStringLiteral("Open Palette File\u2026")};
    EXPECT_EQ(PaletteItems(), std::make_pair(offered, QString()));
    Choose({QStringLiteral("Palette"), QStringLiteral("reversed.pal")});
    EXPECT_EQ(PaletteItems().second, QStringLiteral("reversed.pal"));
    EXPECT_EQ(form_->xmg->PalFile, (Shipped() / "reversed.pal").string());
}

// A change between two sweeps of a run: no sweep runs while the menu is used,
// so bitmap 0 holds the same indices before and after, and the screen shows
// them at once through the new palette. The run goes on in the new colours, and
// the picture saved at its end is its indices through the new palette.
TEST_F(PaletteWindowTest, AChangeDuringARunChangesTheColoursAndNotTheIndices)
{
    std::vector<std::uint8_t> before;
    std::vector<std::uint8_t> after;
    std::string shownAfter = "(not changed)";
    std::string shownBefore;
    bool changed = false;
    RunWhile([&] {
        if (SweepCount < 150)
            return true;
        if (!changed) {
            shownBefore = NotShownThrough(Shown(), Distinct);
            before = Indices();
            Choose({QStringLiteral("Palette"), QStringLiteral("reversed.pal")});
            after = Indices();
            shownAfter = NotShownThrough(Shown(), ReversedColour);
            changed = true;
            return true;
        }
        if (SweepCount < 400)
            return true;
        StopFlag = 1;  // ends the loop after its pump, without a fade
        return false;
    });
    EXPECT_EQ(shownBefore, "");
    EXPECT_TRUE(before == after) << "the indices changed with the palette";
    EXPECT_EQ(shownAfter, "") << "the screen does not show the picture through the new palette";
    EXPECT_GE(SweepCount, 400);
    EXPECT_EQ(NotShownThrough(Shown(), ReversedColour), "");

    SaveWithKeys(QStringLiteral("reversed.png"));
    const QImage saved(QString::fromStdString((Pictures() / "reversed.png").string()), "PNG");
    EXPECT_EQ(NotShownThrough(saved, ReversedColour), "") << "the saved picture";
    int lit = 0;
    for (const std::uint8_t index : Indices())
        lit += index > 1;
    EXPECT_GT(lit, 1000) << "the sweeps should show";
}

// "Open Palette File…" shows the start-up dialog, proposing the palette in use;
// the file chosen there gives the picture its colours, and a shipped palette
// chosen through it is checked.
TEST_F(PaletteWindowTest, OpenPaletteFileLoadsTheChosenFile)
{
    RunSweepsThenEnd(100);
    WriteFile(root_ / "elsewhere.pal", ReversedPalette());
    auto answer =
        test_support::AnswerNextFileDialog(QString::fromStdString((root_ / "elsewhere.pal").string()));
    Choose({QStringLiteral("Palette"), QStringLiteral("Open Palette File\u2026")});
    ASSERT_TRUE(test_support::WaitFor("the dialog is answered", [&] { return answer->seen; }));
    EXPECT_EQ(answer->problem.toStdString(), "");
    EXPECT_EQ(answer->title.toStdString(), "Open Palette File");
    EXPECT_EQ(answer->proposedName.toStdString(), PalettePath().filename().string());
    EXPECT_FALSE(answer->cancelled);
    EXPECT_EQ(form_->xmg->PalFile, (root_ / "elsewhere.pal").string());
    EXPECT_EQ(NotShownThrough(Shown(), ReversedColour), "");
    EXPECT_EQ(PaletteItems().second, QString()) << "a file outside the shipped folder checks none";

    answer =
        test_support::AnswerNextFileDialog(QString::fromStdString((Shipped() / "DISTINCT.PAL").string()));
    Choose({QStringLiteral("Palette"), QStringLiteral("Open Palette File\u2026")});
    ASSERT_TRUE(test_support::WaitFor("the dialog is answered", [&] { return answer->seen; }));
    EXPECT_EQ(NotShownThrough(Shown(), Distinct), "");
    EXPECT_EQ(PaletteItems().second, QStringLiteral("DISTINCT.PAL"));
}

// A bad file is handled as at start-up: a file of 6 bytes replaces only the
// start of the palette (entry 0 and part of entry 1, which stays dark green);
// a cancelled dialog changes nothing.
TEST_F(PaletteWindowTest, OpenPaletteFileHandlesAShortFileAndCancelAsAtStartUp)
{
    RunSweepsThenEnd(100);
    const PaletteSource before = form_->xmg->Pal;
    WriteFile(root_ / "short.pal", std::string("\x10\x20\x30\x40\x50\x60", 6));
    auto answer = test_support::AnswerNextFileDialog(QString::fromStdString((root_ / "short.pal").string()));
    Choose({QStringLiteral("Palette"), QStringLiteral("Open Palette File\u2026")});
    ASSERT_TRUE(test_support::WaitFor("the dialog is answered", [&] { return answer->seen; }));
    EXPECT_FALSE(answer->cancelled);
    PaletteSource expected = before;
    for (std::size_t i = 0; i < 4; ++i)
        expected[i] = static_cast<std::uint8_t>(0x10 * (i + 1));
    EXPECT_TRUE(form_->xmg->Pal == expected) << "only entry 0 changes; entry 1 stays dark green";
    const auto shortColour = [](int index) {
        return index == 0 ? 0xFF102030u : test_support::DistinctColour(index);
    };
    EXPECT_EQ(NotShownThrough(Shown(), +shortColour), "");

    const std::shared_ptr<bool> cancel =
        test_support::WhenModal<QFileDialog>([](QFileDialog* dialog) { test_support::Cancel(dialog); });
    Choose({QStringLiteral("Palette"), QStringLiteral("Open Palette File\u2026")});
    EXPECT_TRUE(*cancel);
    EXPECT_TRUE(form_->xmg->Pal == expected);
    EXPECT_EQ(form_->xmg->PalFile, (root_ / "short.pal").string());
}

class ShippedStartPaletteWindowTest : public PaletteWindowTest {
protected:
    void BeforeStart() override
    {
        PaletteWindowTest::BeforeStart();
        CommandLinePalette = FullPalettePath((Shipped() / "reversed.pal").string());
    }
};

// Started with a shipped palette, the menu checks it.
TEST_F(ShippedStartPaletteWindowTest, ThePaletteLoadedAtStartUpIsChecked)
{
    EXPECT_EQ(PaletteItems().second, QStringLiteral("reversed.pal"));
}

}  // namespace
}  // namespace picture_test
