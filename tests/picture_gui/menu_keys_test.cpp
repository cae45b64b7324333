// The keyboard in the real window's context menu: every entry at every level
// has an access key of its own, and entries are chosen by their access keys;
// the Delete key clears the picture. (The shortcuts shown beside the entries
// are checked with the menu's texts in start_test.cpp.)

#include <gtest/gtest.h>

#include <QKeySequence>
#include <QSet>
#include <QTest>
#include <functional>
#include <vector>

#include "app/pace/persistence.h"
#include "app/pace/sweep_rate.h"
#include "picture_window.h"
#include "platform/testing.h"
#include "support/case_name.h"

namespace picture_test {
namespace {

using test_support::OnGrid;
using test_support::WaitFor;

class MenuWindowTest : public PictureWindowTest {
protected:
    // What is wrong with the access keys of `menu` and its submenus, one line each.
    static void CheckAccessKeys(QMenu* menu, const QString& path, QStringList& problems);
};

void MenuWindowTest::CheckAccessKeys(QMenu* menu, const QString& path, QStringList& problems)
{
    QSet<QString> keys;
    for (QAction* action : menu->actions()) {
        const QString where = path + Caption(action);
        const QString key = QKeySequence::mnemonic(action->text()).toString();
        if (key.isEmpty())
            problems << where + ": no access key";
        else if (keys.contains(key))
            problems << where + ": access key " + key + " is taken";
        keys.insert(key);
        if (action->menu())
            CheckAccessKeys(action->menu(), where + " > ", problems);
    }
}

// Submenus included: the entries of a level have keys that differ.
TEST_F(MenuWindowTest, EveryEntryHasAnAccessKeyOfItsOwn)
{
    QMenu* menu = OpenContextMenu();
    ASSERT_NE(menu, nullptr);
    QStringList problems;
    CheckAccessKeys(menu, QString(), problems);
    EXPECT_EQ(problems.join(QLatin1Char('\n')).toStdString(), "");
    QTest::keyClick(menu, Qt::Key_Escape);
    EXPECT_TRUE(WaitFor("the menu is closed", [&] { return !menu->isVisible(); }));
}

// Keys typed into the open menu, level by level, and what they choose.
struct KeysCase {
    const char* name;
    std::vector<Qt::Key> keys;
    std::function<bool()> chosen;
};

void PrintTo(const KeysCase& c, std::ostream* out)
{
    *out << c.name;
}

// A pixel at column 300, row 210, off the grid: 200 until the picture is cleared.
class MenuKeysTest : public PictureWindowTest, public ::testing::WithParamInterface<KeysCase> {
protected:
    void SetUp() override
    {
        PictureWindowTest::SetUp();
        form_->xmg->Rows[0].data()[210][300] = 200;
    }
};

TEST_P(MenuKeysTest, ChooseTheirEntry)
{
    QWidget* menu = OpenContextMenu();
    ASSERT_NE(menu, nullptr);
    const std::vector<Qt::Key>& keys = GetParam().keys;
    for (std::size_t i = 0; i < keys.size(); ++i) {
        QTest::keyClick(menu, keys[i]);
        if (i + 1 < keys.size()) {
            QWidget* const opener = menu;
            ASSERT_TRUE(WaitFor("the submenu is open", [&] {
                menu = QApplication::activePopupWidget();
                return menu && menu != opener && menu->isVisible();
            }));
        }
    }
    EXPECT_TRUE(WaitFor("the entry is chosen", GetParam().chosen));
    EXPECT_TRUE(WaitFor("the menu is closed", [] { return QApplication::activePopupWidget() == nullptr; }));
}

const KeysCase kKeys[] = {
    {"PersistenceInfinite", {Qt::Key_P, Qt::Key_I}, [] { return Persistence == TraceLife::Infinite; }},
    {"Persistence2048", {Qt::Key_P, Qt::Key_2}, [] { return Persistence == TraceLife::Sweeps2048; }},
    {"RateTenThousand", {Qt::Key_R, Qt::Key_1}, [] { return SweepRate == 10'000; }},
    {"RateHundred", {Qt::Key_R, Qt::Key_S}, [] { return SweepRate == 100; }},
    {"ClearPicture", {Qt::Key_L}, [] { return Form1->xmg->Rows[0].data()[210][300] == 0; }},
};

INSTANTIATE_TEST_SUITE_P(Entries, MenuKeysTest, ::testing::ValuesIn(kKeys), test_support::CaseName());

// The Delete key empties the picture to the grid whichever control has the focus.
TEST_F(PictureWindowTest, DeleteClearsThePictureToTheGrid)
{
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x)
            form_->xmg->Rows[0].data()[y][x] = static_cast<std::uint8_t>(x + y);
    Activate();
    vcl_testing::WidgetOf(*form_->Button2)->setFocus();
    QTest::keyClick(vcl_testing::WidgetOf(*form_), Qt::Key_Delete);
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x)
            ASSERT_EQ(form_->xmg->Rows[0].data()[y][x], OnGrid(x, y) ? 1 : 0) << "(" << x << ", " << y << ")";
    const QImage shown = Shown();
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x)
            ASSERT_EQ(shown.pixel(x, y), DistinctColour(OnGrid(x, test_support::RowOfScreenRow(y)) ? 1 : 0))
                << "(" << x << ", " << y << ") from the top";
}

}  // namespace
}  // namespace picture_test
