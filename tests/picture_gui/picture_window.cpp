/*
 * Runs the application's main form inside a test process and gives tests the means to drive it and
 * read back its picture, menus and dialogs. SetUp prepares a temporary home, environment and
 * palette file before StartProgram creates the application and form, and TearDown undoes this,
 * application first and environment last. The helpers act on form_ and share program-wide state
 * such as SweepRate, SweepCount and StopFlag. Clicking Run, or opening a dialog from a key, blocks
 * the caller, so whatever must happen meanwhile is registered beforehand as a timer, a pump
 * callback or a dialog handler.
 */
#include "picture_window.h"

#include <QApplication>
#include <QCursor>
#include <QDir>
#include <QFile>
#include <QTest>
#include <QTimer>
#include <QWindow>
#include <algorithm>
#include <cstdlib>

#include "app/files/palette_option.h"
#include "app/window/pointer_readout.h"
#include "app/window/stop_flag.h"
#include "app/window/sweep_loop.h"
#include "app/window/window_input.h"
#include "app/pace/persistence.h"
#include "app/pace/sweep_rate.h"
#include "platform/testing.h"

namespace picture_test {

using test_support::WaitFor;
using test_support::WhenModal;

// Brings widget grabs and loaded PNG files to one pixel format, so that comparisons don't depend
// on how each was stored.
QImage AsRgb(const QImage& image)
{
    return image.convertToFormat(QImage::Format_RGB32);
}

std::string Difference(const QImage& a, const QImage& b)
{
    if (a.size() != b.size())
        return "sizes " + std::to_string(a.width()) + "x" + std::to_string(a.height()) + " and " +
               std::to_string(b.width()) + "x" + std::to_string(b.height());
    // Scans row by row, so the place reported is the topmost differing pixel, and the leftmost
    // within that row. The mask drops the alpha byte: 0xFF102030 and 0x00102030 count as equal.
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            if ((a.pixel(x, y) & 0xFFFFFFu) != (b.pixel(x, y) & 0xFFFFFFu))
                return "at (" + std::to_string(x) + ", " + std::to_string(y) + ")";
    return {};
}

// ---- ScopedVariable ----

ScopedVariable::ScopedVariable(const char* name, const std::string& value) : name_(name)
{
    // The old value is copied before setenv, which may invalidate the pointer from getenv. A
    // variable that was not set leaves saved_ without a value, which differs from one set to an
    // empty string.
    if (const char* old = std::getenv(name))
        saved_ = old;
    ::setenv(name, value.c_str(), 1);
}

ScopedVariable::~ScopedVariable()
{
    if (saved_)
        ::setenv(name_, saved_->c_str(), 1);
    else
        ::unsetenv(name_);
}

// ---- PictureWindowTest ----

void PictureWindowTest::SetUp()
{
    ASSERT_TRUE(dir_.isValid());
    // Symbolic links in the temporary path are resolved here, so every path built from root_ is in
    // canonical form.
    root_ = fs::path(QDir(dir_.path()).canonicalPath().toStdString());
    fs::create_directories(Pictures());
    // Both variables must be in place before StartProgram, so that start-up code reading them
    // finds the temporary folders.
    home_ = std::make_unique<ScopedVariable>("HOME", (root_ / "home").string());
    config_ = std::make_unique<ScopedVariable>("XDG_CONFIG_HOME", (root_ / "config").string());
    QFile palette(QString::fromStdString(PalettePath().string()));
    ASSERT_TRUE(palette.open(QIODevice::WriteOnly));
    palette.write(QByteArray::fromStdString(test_support::DistinctPalette()));
    palette.close();
    StartProgram(StartRate());
}

void PictureWindowTest::TearDown()
{
    // The watchdog was created after the application and goes before it. The globals below outlive
    // the fixture, so they are put back to their defaults for a later test in the same process.
    watchdog_.reset();
    application_.reset();
    Form1 = nullptr;
    WindowInput.reset();
    CommandLinePalette.clear();
    ShippedPaletteFolder.clear();
    SweepRate = 0;
    Persistence = TraceLife::Sweeps128;
    config_.reset();
    home_.reset();
}

void PictureWindowTest::StartProgram(std::int32_t rate)
{
    CommandLinePalette = FullPalettePath(PalettePath().string());
    SweepRate = rate;
    // Runs after the palette and rate are set but before the application exists, so an override
    // can still change either of them.
    BeforeStart();
    watchdog_.reset();
    application_ = std::make_unique<TApplication>();
    application_->Initialize();
    watchdog_ = std::make_unique<test_support::ModalWatchdog>();
    // A dialog at start-up would be a fault: noted, and cancelled so that start-up goes on.
    dialogShown_ = false;
    // If CreateForm blocks in a modal dialog, that dialog's own event loop still fires this timer,
    // which is how the dialog gets cancelled. The timer stops before Show, so later dialogs are
    // left to the tests.
    QTimer guard;
    QObject::connect(&guard, &QTimer::timeout, [this] {
        if (QWidget* dialog = QApplication::activeModalWidget(); dialog && dialog->isVisible()) {
            dialogShown_ = true;
            test_support::Cancel(dialog);
        }
    });
    guard.start(10);
    Application->CreateForm(Form1);
    guard.stop();
    form_ = Form1;
    form_->Show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(vcl_testing::WidgetOf(*form_)));
    Activate();
}

void PictureWindowTest::Activate()
{
    vcl_testing::WidgetOf(*form_)->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(vcl_testing::WidgetOf(*form_)));
}

void PictureWindowTest::PointAt(int x, int y)
{
    QWidget* picture = vcl_testing::WidgetOf(*form_->xmg);
    const auto moveTo = [&](int px, int py) {
        QCursor::setPos(picture->mapToGlobal(QPoint(px, py)));
        return WaitFor(
            "the pointer is at (" + std::to_string(px) + ", " + std::to_string(py) + ") of the picture", [&] {
                const std::optional<TPoint> at = PointerOnPicture();
                return at && at->x == px && at->y == py;
            });
    };
    // Moving the pointer to where it already is makes no event: come from beside
    // it, seen there first, so that no move to beside it is still on its way when
    // this returns (the picture may already have the pointer at the target).
    if (QCursor::pos() == picture->mapToGlobal(QPoint(x, y))) {
        // Steps one pixel left, or right when x is 0: a target of (5, 5) is approached from (4,
        // 5), and (0, 5) from (1, 5).
        ASSERT_TRUE(moveTo(x > 0 ? x - 1 : x + 1, y));
    }
    ASSERT_TRUE(moveTo(x, y));
}

void PictureWindowTest::PointAway()
{
    // Entering the picture first guarantees that there is a leave to observe. The next position
    // lies 20 pixels left of and above the form's top-left corner.
    PointAt(5, 5);
    QCursor::setPos(vcl_testing::WidgetOf(*form_)->mapToGlobal(QPoint(-20, -20)));
    ASSERT_TRUE(WaitFor("the pointer has left the picture", [] { return !PointerOnPicture(); }));
}

QImage PictureWindowTest::Shown() const
{
    return AsRgb(vcl_testing::WidgetOf(*form_->xmg)->grab().toImage());
}

void PictureWindowTest::PressCtrl(Qt::Key key)
{
    Activate();
    QTest::keyClick(vcl_testing::WidgetOf(*form_), key, Qt::ControlModifier);
}

void PictureWindowTest::ClickStop()
{
    QTest::mouseClick(vcl_testing::WidgetOf(*form_->Button2), Qt::LeftButton);
}

QMenu* PictureWindowTest::OpenContextMenu()
{
    QWidget* picture = vcl_testing::WidgetOf(*form_->xmg);
    // The click goes to the native window rather than the picture widget, so the point has to be
    // in the form's coordinates.
    const QPoint at =
        picture->mapTo(vcl_testing::WidgetOf(*form_), QPoint(picture->width() / 3, picture->height() / 2));
    QTest::mouseClick(vcl_testing::WidgetOf(*form_)->windowHandle(), Qt::RightButton, Qt::NoModifier, at);
    QMenu* menu = nullptr;
    const auto open = WaitFor("the context menu is open", [&] {
        menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        return menu && menu->isVisible();
    });
    EXPECT_TRUE(open);
    return open ? menu : nullptr;
}

QString PictureWindowTest::Caption(const QAction* action)
{
    // Cuts at the first tab, so "Copy Picture\tCtrl+C" gives "Copy Picture".
    return ShownText(action->text().section(QLatin1Char('\t'), 0, 0));
}

QString PictureWindowTest::ShownText(const QString& caption)
{
    QString shown;
    for (qsizetype i = 0; i < caption.size(); ++i) {
        // Skips the '&' and takes the next character as it stands: "&Copy" becomes "Copy" and
        // "A&&B" becomes "A&B". A lone '&' at the very end has nothing to mark and is kept.
        if (caption[i] == QLatin1Char('&') && i + 1 < caption.size())
            ++i;
        shown += caption[i];
    }
    return shown;
}

QAction* PictureWindowTest::Item(QMenu* menu, const QString& caption)
{
    for (QAction* action : menu->actions())
        if (Caption(action) == caption)
            return action;
    ADD_FAILURE() << "no item " << caption.toStdString();
    return nullptr;
}

void PictureWindowTest::Choose(const QStringList& path)
{
    QMenu* menu = OpenContextMenu();
    for (const QString& caption : path) {
        ASSERT_NE(menu, nullptr);
        QAction* action = Item(menu, caption);
        ASSERT_NE(action, nullptr);
        QTest::mouseClick(menu, Qt::LeftButton, Qt::NoModifier, menu->actionGeometry(action).center());
        // An item with a submenu makes that submenu the place where the next caption is looked up.
        if (action->menu()) {
            menu = action->menu();
            ASSERT_TRUE(WaitFor("the submenu is open", [&] { return menu->isVisible(); }));
        }
    }
}

std::pair<QStringList, QString> PictureWindowTest::SubmenuItems(const QString& entry)
{
    QMenu* menu = OpenContextMenu();
    if (!menu)
        return {};
    QAction* submenu = Item(menu, entry);
    std::pair<QStringList, QString> result;
    // The items are read without opening the submenu, so a single Escape to the top menu is enough
    // to close everything.
    if (submenu && submenu->menu()) {
        for (QAction* action : submenu->menu()->actions()) {
            result.first << Caption(action);
            if (action->isChecked())
                result.second = Caption(action);
        }
    }
    QTest::keyClick(menu, Qt::Key_Escape);
    EXPECT_TRUE(WaitFor("the menu is closed", [&] { return !menu->isVisible(); }));
    return result;
}

std::shared_ptr<bool> PictureWindowTest::AnswerSaveDialog(const QString& name,
                                                          const std::function<void(QFileDialog*)>& before)
{
    // The handler runs after this function has returned, so name and before are captured by value.
    return WhenModal<QFileDialog>([this, name, before](QFileDialog* dialog) {
        seen_ = test_support::Inspect(dialog);
        if (before)
            before(dialog);
        test_support::TypeAndAccept(dialog, name);
    });
}

void PictureWindowTest::SaveWithKeys(const QString& name)
{
    // The handler has to be registered before the key press, which returns only after the dialog
    // has closed; the flag can therefore be checked straight afterwards.
    const std::shared_ptr<bool> answered = AnswerSaveDialog(name);
    PressCtrl(Qt::Key_S);
    EXPECT_TRUE(*answered) << "no save dialog";
}

void PictureWindowTest::RunWhile(const std::function<bool()>& step, std::chrono::seconds limit)
{
    const auto end = Clock::now() + limit;
    bool stepping = true;
    QTimer timer;
    timer.setInterval(2);
    // Fires from the message pump of the running loop, while the click on Run below is still in
    // progress. A step returning false only ends the stepping; the step itself must stop the loop,
    // or the click does not return. Past the limit, setting StopFlag does that instead.
    QObject::connect(&timer, &QTimer::timeout, [&] {
        if (!stepping)
            return;
        if (Clock::now() > end) {
            ADD_FAILURE() << "gave up after " << limit.count() << " s at sweep " << SweepCount;
            stepping = false;
            StopFlag = 1;
            return;
        }
        stepping = step();
    });
    timer.start();
    QTest::mouseClick(vcl_testing::WidgetOf(*form_->Button1), Qt::LeftButton);
    timer.stop();
}

std::int32_t PictureWindowTest::RunSweepsThenEnd(std::int32_t sweeps)
{
    test_support::PumpCounter pumps;
    // Checks the count on passes of the message pump, which fall between sweeps, so setting
    // StopFlag there ends the loop before another sweep is drawn.
    pumps.OnPass([&](std::uint64_t) {
        if (!SweepLoopRunning()) {
            pumps.Stop();
        } else if (SweepCount >= sweeps) {
            // Only an unlimited run is certain to be seen at exactly the requested count; at a
            // chosen rate the count can jump past it within a group.
            if (SweepRate == 0) {
                EXPECT_EQ(SweepCount, sweeps);
            }
            StopFlag = 1;
            pumps.Stop();
        }
    });
    QTest::mouseClick(vcl_testing::WidgetOf(*form_->Button1), Qt::LeftButton);
    // Ends the counting even if the loop finished without another pass, since the callback refers
    // to locals of this function.
    pumps.Stop();
    EXPECT_FALSE(SweepLoopRunning());
    return SweepCount;
}

}  // namespace picture_test
