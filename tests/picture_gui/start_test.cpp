// Start-up as the command line sets it up (--palette, --rate) and the picture's
// context menu as it first opens.

#include <gtest/gtest.h>

#include <QMenu>
#include <QTest>

#include "picture_window.h"
#include "app/pace/sweep_rate.h"

namespace picture_test {
namespace {

using test_support::WaitFor;

TEST_F(PictureWindowTest, PaletteNamedOnTheCommandLineIsLoadedWithoutTheDialog)
{
    EXPECT_FALSE(dialogShown_) << "a dialog came up at start-up";
    EXPECT_EQ(form_->xmg->PalFile, PalettePath().string());
    const QByteArray file = QByteArray::fromStdString(test_support::DistinctPalette());
    for (int j = 0; j < 1024; ++j) {
        const int want = j == 4 ? 0 : j == 5 ? 128 : j == 6 ? 0 : static_cast<std::uint8_t>(file[j]);
        ASSERT_EQ(form_->xmg->Pal[static_cast<std::size_t>(j)], want) << "byte " << j;
    }
    RunSweepsThenEnd(100);
    const QImage shown = Shown();
    EXPECT_EQ(shown.pixel(0, 0) & 0xFFFFFFu, DistinctColour(1) & 0xFFFFFFu);
    EXPECT_EQ(shown.pixel(1, 1) & 0xFFFFFFu, DistinctColour(0) & 0xFFFFFFu);
}

// The menu lists its items, each with its access key, and with the keys that do
// the same.
TEST_F(PictureWindowTest, ContextMenuShowsItsItemsAndTheirKeys)
{
    QMenu* menu = OpenContextMenu();
    ASSERT_NE(menu, nullptr);
    QStringList texts;
    for (const QAction* action : menu->actions())
        texts << action->text();
    EXPECT_EQ(texts, (QStringList{QStringLiteral("&Save Picture As\u2026\tCtrl+S"),
                                  QStringLiteral("&Copy Picture\tCtrl+C"),
                                  QStringLiteral("C&lear Picture\tDel"), QStringLiteral("Sweep &Rate"),
                                  QStringLiteral("&Persistence"), QStringLiteral("P&alette")}));
    QTest::keyClick(menu, Qt::Key_Escape);
    EXPECT_TRUE(WaitFor("the menu is closed", [&] { return !menu->isVisible(); }));
}

TEST_F(PictureWindowTest, SweepRateMenuOffersTheRatesWithUnlimitedCheckedAtFirst)
{
    const auto [captions, checked] = RateItems();
    EXPECT_EQ(captions, (QStringList{QStringLiteral("Unlimited"), QStringLiteral("10,000 per second"),
                                     QStringLiteral("1,000 per second"), QStringLiteral("100 per second")}));
    EXPECT_EQ(checked, QStringLiteral("Unlimited"));
    EXPECT_EQ(SweepRate, 0);

    Choose({QStringLiteral("Sweep Rate"), QStringLiteral("100 per second")});
    EXPECT_EQ(SweepRate, 100);
    EXPECT_EQ(RateItems().second, QStringLiteral("100 per second"));
    Choose({QStringLiteral("Sweep Rate"), QStringLiteral("Unlimited")});
    EXPECT_EQ(SweepRate, 0);
    EXPECT_EQ(RateItems().second, QStringLiteral("Unlimited"));
}

// The window as `varnello --palette FILE --rate 500` starts it.
class PictureWindowAtRateTest : public PictureWindowTest {
protected:
    std::int32_t StartRate() const override { return 500; }
};

// --rate 500 starts the window at 500 per second, offered and checked in the menu.
TEST_F(PictureWindowAtRateTest, ARateFromTheCommandLineIsCheckedInTheMenu)
{
    EXPECT_EQ(SweepRate, 500);
    const auto [captions, checked] = RateItems();
    EXPECT_EQ(captions, (QStringList{QStringLiteral("Unlimited"), QStringLiteral("10,000 per second"),
                                     QStringLiteral("1,000 per second"), QStringLiteral("500 per second"),
                                     QStringLiteral("100 per second")}));
    EXPECT_EQ(checked, QStringLiteral("500 per second"));
}

}  // namespace
}  // namespace picture_test
