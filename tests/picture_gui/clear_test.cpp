// Clearing the picture in the real window: the Delete key while the user's
// sweeps run, and "Clear Picture" in the menu while the window is idle.

#include <gtest/gtest.h>

#include <QTest>
#include <string>
#include <vector>

#include "app/window/sweep_loop.h"
#include "input_window.h"

namespace picture_test {
namespace {

using test_support::OnGrid;

// Sweeps whose one value lies far above the picture: counted, faded and
// gridded like any other, but not a pixel drawn.
std::string BlankSweeps(int count)
{
    std::string text;
    for (int k = 0; k < count; ++k)
        text += "1e9\n";
    return text;
}

class ClearWindowTest : public InputWindowTest {
protected:
    // Where bitmap 0 or the screen differ from the grid alone; empty when neither does.
    std::string NotTheGridAlone()
    {
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x)
                if (form_->xmg->Rows[0].data()[y][x] != (OnGrid(x, y) ? 1 : 0))
                    return "bitmap 0 at (" + std::to_string(x) + ", " + std::to_string(y) + ")";
        const QImage shown = Shown();
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x) {
                const int row = test_support::RowOfScreenRow(y);
                if (shown.pixel(x, y) != DistinctColour(OnGrid(x, row) ? 1 : 0))
                    return "the screen at (" + std::to_string(x) + ", " + std::to_string(y) +
                           ") from the top";
            }
        return {};
    }
};

// Delete after sweep 80 of the input, while Run waits for more: the picture is
// the grid alone at once, the sweep count goes on from 80, and the picture at
// the end of the input is that of sweeps 81 .. 150 with the fades of a count
// that went on: the render of 80 sweeps that draw nothing followed by them.
TEST_F(ClearWindowTest, DeleteDuringARunLeavesOnlyTheSweepsAfterIt)
{
    constexpr int kCleared = 80;
    constexpr int kAll = 150;
    pending_ = Sweeps(0, kCleared);
    bool cleared = false;
    std::string afterDelete = "(not pressed)";
    std::int32_t countAfterDelete = -1;
    RunWhile([&] {
        if (cleared)
            return Feed(true);
        Feed(false);
        if (!pending_.empty() || WindowInput->SweepsDrawn() < kCleared)
            return true;
        Activate();
        QTest::keyClick(vcl_testing::WidgetOf(*form_), Qt::Key_Delete);
        afterDelete = NotTheGridAlone();
        countAfterDelete = SweepCount;
        cleared = true;
        pending_ = Sweeps(kCleared, kAll);
        return true;
    });
    EXPECT_EQ(afterDelete, "") << "not the grid alone right after Delete";
    EXPECT_EQ(countAfterDelete, kCleared) << "the sweep count was reset";
    EXPECT_EQ(Note(), "End of input: 150 sweeps drawn.");

    const std::vector<char> expected = Render(BlankSweeps(kCleared) + Sweeps(kCleared, kAll), "after");
    ASSERT_GT(expected.size(), 1000u);
    // With the count from 0 the fades fall elsewhere: the check tells them apart.
    ASSERT_NE(expected, Render(Sweeps(kCleared, kAll), "from-zero"));
    EXPECT_TRUE(Saved("window.png") == expected) << "the picture is not that of sweeps 81 .. 150 alone";
}

// Idle after the end of the input: "Clear Picture" in the menu empties the
// picture to the grid, on the screen too.
TEST_F(ClearWindowTest, ClearPictureInTheMenuEmptiesTheIdlePicture)
{
    pending_ = Sweeps(0, 40);
    RunWhile([&] { return Feed(true); });
    ASSERT_FALSE(SweepLoopRunning());
    ASSERT_NE(NotTheGridAlone(), "") << "the sweeps should show before";
    Choose({QStringLiteral("Clear Picture")});
    EXPECT_EQ(NotTheGridAlone(), "");
}

}  // namespace
}  // namespace picture_test
