// The picture without the mouse: the Menu key and Shift+F10 open its context
// menu whichever button has the focus (at the picture's centre, or at the
// pointer over the picture), and assistive technology finds the picture by its
// name and description and the buttons by their texts.

#include <gtest/gtest.h>

#include <QAccessible>
#include <QApplication>
#include <QMenu>
#include <QTest>

#include "app/pace/sweep_rate.h"
#include "app/window/pointer_readout.h"
#include "picture_window.h"
#include "platform/testing.h"

namespace picture_test {
namespace {

using test_support::WaitFor;

class PictureAccessTest : public PictureWindowTest {
protected:
    QWidget* Window() const { return vcl_testing::WidgetOf(*form_); }
    QWidget* Picture() const { return vcl_testing::WidgetOf(*form_->xmg); }

    // Presses the keys as the keyboard would, through the window system's input
    // path; returns the menu that opens, at the screen point where it opened.
    QMenu* PressForMenu(Qt::Key key, Qt::KeyboardModifiers modifiers)
    {
        Activate();
        QTest::keyClick(Window()->windowHandle(), key, modifiers);
        QMenu* menu = nullptr;
        const auto open = WaitFor("a menu is open", [&] {
            menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            return menu && menu->isVisible();
        });
        EXPECT_TRUE(open);
        return open ? menu : nullptr;
    }

    // The captions of the picture's menu, as the right button opens it.
    QStringList PictureMenuItems()
    {
        QMenu* menu = OpenContextMenu();
        QStringList items = Captions(menu);
        Close(menu);
        return items;
    }

    static QStringList Captions(QMenu* menu)
    {
        QStringList captions;
        if (menu)
            for (const QAction* action : menu->actions())
                captions << Caption(action);
        return captions;
    }

    static void Close(QMenu* menu)
    {
        if (!menu)
            return;
        QTest::keyClick(menu, Qt::Key_Escape);
        EXPECT_TRUE(WaitFor("the menu is closed", [&] { return !menu->isVisible(); }));
    }
};

struct MenuKey {
    const char* name;
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
};

const MenuKey kMenuKeys[] = {
    {"MenuKey", Qt::Key_Menu, Qt::NoModifier},
    {"ShiftF10", Qt::Key_F10, Qt::ShiftModifier},
};

TEST_F(PictureAccessTest, MenuKeyAndShiftF10OpenThePicturesMenuAtItsCentreWhateverHasTheFocus)
{
    const QStringList items = PictureMenuItems();
    ASSERT_FALSE(items.isEmpty());
    PointAway();
    const QPoint centre = Picture()->mapToGlobal(QPoint(300, 200));
    for (const MenuKey& key : kMenuKeys) {
        for (TButton* focused : {form_->Button1, form_->Button2}) {
            SCOPED_TRACE(std::string(key.name) + " with the focus on " + focused->Caption());
            focused->SetFocus();
            QMenu* menu = PressForMenu(key.key, key.modifiers);
            ASSERT_NE(menu, nullptr);
            EXPECT_EQ(Captions(menu), items);
            EXPECT_EQ(menu->pos(), centre);
            Close(menu);
            EXPECT_TRUE(vcl_testing::WidgetOf(*focused)->hasFocus()) << "the focus stays where it was";
        }
    }
}

TEST_F(PictureAccessTest, MenuKeyAndShiftF10OpenThePicturesMenuAtThePointerOverThePicture)
{
    const QStringList items = PictureMenuItems();
    for (const MenuKey& key : kMenuKeys) {
        SCOPED_TRACE(key.name);
        // Active first: making the window active can bring the toolkit's own
        // idea of the pointer with it, which the move below then corrects.
        Activate();
        PointAt(100, 50);
        QMenu* menu = PressForMenu(key.key, key.modifiers);
        ASSERT_NE(menu, nullptr);
        EXPECT_EQ(Captions(menu), items);
        EXPECT_EQ(menu->pos(), Picture()->mapToGlobal(QPoint(100, 50)));
        Close(menu);
    }
}

// A choice made in the menu opened by a key is carried out as one made with the
// right button: Sweep Rate, by keys alone.
TEST_F(PictureAccessTest, TheMenuOpenedByAKeyIsWorkedWithKeys)
{
    PointAway();
    QMenu* menu = PressForMenu(Qt::Key_F10, Qt::ShiftModifier);
    ASSERT_NE(menu, nullptr);
    const QAction* rates = Item(menu, QStringLiteral("Sweep Rate"));
    ASSERT_NE(rates, nullptr);
    ASSERT_NE(rates->menu(), nullptr);
    for (int k = 0; k < 8 && menu->activeAction() != rates; ++k)
        QTest::keyClick(menu, Qt::Key_Down);
    ASSERT_EQ(menu->activeAction(), rates);
    QTest::keyClick(menu, Qt::Key_Right);
    QMenu* sub = rates->menu();
    ASSERT_TRUE(WaitFor("the Sweep Rate submenu is open", [&] { return sub->isVisible(); }));
    const int last = static_cast<int>(sub->actions().size()) - 1;
    ASSERT_EQ(Caption(sub->actions()[last]), QStringLiteral("100 per second"));
    for (int k = 0; k < 8 && sub->activeAction() != sub->actions()[last]; ++k)
        QTest::keyClick(sub, Qt::Key_Down);
    ASSERT_EQ(sub->activeAction(), sub->actions()[last]);
    QTest::keyClick(sub, Qt::Key_Return);
    EXPECT_TRUE(WaitFor("the rate is 100 a second", [] { return SweepRate == 100; }));
}

QString AccessibleText(QWidget* widget, QAccessible::Text which)
{
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(widget);
    return accessible ? accessible->text(which) : QStringLiteral("(not accessible)");
}

TEST_F(PictureAccessTest, ThePictureHasANameAndADescriptionAndTheButtonsTheirTexts)
{
    EXPECT_EQ(AccessibleText(Picture(), QAccessible::Name), QStringLiteral("Persistence picture"));
    const QString description = AccessibleText(Picture(), QAccessible::Description);
    EXPECT_TRUE(description.startsWith(QStringLiteral("A 600 \u00d7 400 persistence display of the sweeps")))
        << description.toStdString();
    EXPECT_EQ(AccessibleText(vcl_testing::WidgetOf(*form_->Button1), QAccessible::Name),
              QStringLiteral("Run"));
    EXPECT_EQ(AccessibleText(vcl_testing::WidgetOf(*form_->Button2), QAccessible::Name),
              QStringLiteral("Stop"));
    EXPECT_EQ(QAccessible::queryAccessibleInterface(vcl_testing::WidgetOf(*form_->Button1))->role(),
              QAccessible::Button);
    // The picture is among the window's children, as a screen reader walks them.
    QAccessibleInterface* window = QAccessible::queryAccessibleInterface(Window());
    ASSERT_NE(window, nullptr);
    bool found = false;
    for (int k = 0; k < window->childCount(); ++k)
        found = found || window->child(k)->text(QAccessible::Name) == QStringLiteral("Persistence picture");
    EXPECT_TRUE(found);
}

}  // namespace
}  // namespace picture_test
