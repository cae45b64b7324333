// Save, copy and sweep rate through the real window: keys and clicks through the
// toolkit, the real context menu and save dialog, the clipboard read back by
// another program (xclip), and the real program's --render compared with the
// window's picture.

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QMenu>
#include <QMessageBox>
#include <QProcess>
#include <QRegularExpression>
#include <QTest>
#include <QTimer>
#include <QWindow>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>

#include "../app/gui_support.h"
#include "../command_line/process.h"
#include "../files/file_permissions.h"
#include "app/form1.h"
#include "app/palette_option.h"
#include "app/stop_flag.h"
#include "app/sweep_loop.h"
#include "app/sweep_rate.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;
using gui_test::WaitUntil;
using gui_test::WhenModal;

constexpr int kWidth = 600;
constexpr int kHeight = 400;
constexpr int kGridRows[] = {0, 50, 100, 150, 200, 249, 299, 349, 399};
constexpr int kGridColumns[] = {0, 43, 86, 128, 171, 214, 257, 299, 342, 385, 428, 471, 513, 556, 599};

bool IsGridPixel(int x, int y)
{
    return std::find(std::begin(kGridRows), std::end(kGridRows), y) != std::end(kGridRows) ||
           std::find(std::begin(kGridColumns), std::end(kGridColumns), x) != std::end(kGridColumns);
}

// A palette whose 256 colours all differ: entry i is (i, 255 - i, 90).
QByteArray DistinctPalette()
{
    QByteArray bytes;
    for (int i = 0; i < 256; ++i)
        bytes.append(static_cast<char>(i)).append(static_cast<char>(255 - i)).append(char{90}).append('\0');
    return bytes;
}

QRgb PaletteColour(int index)
{
    return index == 1 ? qRgb(0, 128, 0) : qRgb(index, 255 - index, 90);
}

// Posts an event to itself each time it arrives: it runs once on every pass of
// the message pump, so between any two sweeps of a running loop.
class PumpProbe : public QObject {
public:
    explicit PumpProbe(std::function<bool()> onPump) : onPump_(std::move(onPump)) {}
    void Start()
    {
        active_ = true;
        Post();
    }

protected:
    void customEvent(QEvent*) override
    {
        if (!active_)
            return;
        Post();
        if (!onPump_()) {
            active_ = false;
            QCoreApplication::removePostedEvents(this);
        }
    }

private:
    void Post() { QCoreApplication::postEvent(this, new QEvent(QEvent::User)); }
    std::function<bool()> onPump_;
    bool active_ = false;
};

QImage AsRgb(const QImage& image)
{
    return image.convertToFormat(QImage::Format_RGB32);
}

// The first pixel where two pictures differ, for the failure message; empty when equal.
std::string Difference(const QImage& a, const QImage& b)
{
    if (a.size() != b.size())
        return "sizes " + std::to_string(a.width()) + "x" + std::to_string(a.height()) + " and " +
               std::to_string(b.width()) + "x" + std::to_string(b.height());
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            if ((a.pixel(x, y) & 0xFFFFFFu) != (b.pixel(x, y) & 0xFFFFFFu))
                return "at (" + std::to_string(x) + ", " + std::to_string(y) + ")";
    return {};
}

std::vector<std::string> Listing(const fs::path& folder)
{
    std::vector<std::string> names;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// Sets an environment variable for the life of the object.
class ScopedVariable {
public:
    ScopedVariable(const char* name, const std::string& value) : name_(name)
    {
        if (const char* old = std::getenv(name))
            saved_ = old;
        ::setenv(name, value.c_str(), 1);
    }
    ~ScopedVariable()
    {
        if (saved_)
            ::setenv(name_, saved_->c_str(), 1);
        else
            ::unsetenv(name_);
    }
    ScopedVariable(const ScopedVariable&) = delete;
    ScopedVariable& operator=(const ScopedVariable&) = delete;

private:
    const char* name_;
    std::optional<std::string> saved_;
};

// The program's window as `varnello --palette FILE` starts it (so no palette
// dialog), for a user whose home folder is a fresh one with a Pictures folder.
class PictureWindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir_.isValid());
        root_ = fs::path(QDir(dir_.path()).canonicalPath().toStdString());
        fs::create_directories(Pictures());
        home_ = std::make_unique<ScopedVariable>("HOME", (root_ / "home").string());
        config_ = std::make_unique<ScopedVariable>("XDG_CONFIG_HOME", (root_ / "config").string());
        QFile palette(QString::fromStdString(PalettePath().string()));
        ASSERT_TRUE(palette.open(QIODevice::WriteOnly));
        palette.write(DistinctPalette());
        palette.close();
        StartProgram(StartRate());
    }

    void TearDown() override
    {
        StopProgram();
        SweepRate = 0;
        config_.reset();
        home_.reset();
    }

    // The rate that --rate gives at start-up; 0: none given.
    virtual std::int32_t StartRate() const { return 0; }

    // As main() does for --palette FILE and --rate, then start-up. Once per
    // process: the virtual display resets when its last client goes, and a new
    // application object connecting right then can be refused.
    void StartProgram(std::int32_t rate)
    {
        CommandLinePalette = FullPalettePath(PalettePath().string());
        SweepRate = rate;
        application_ = std::make_unique<TApplication>();
        application_->Initialize();
        // A dialog at start-up would be a fault: noted, and cancelled so that start-up goes on.
        dialogShown_ = false;
        QTimer guard;
        QObject::connect(&guard, &QTimer::timeout, [this] {
            if (QWidget* dialog = QApplication::activeModalWidget(); dialog && dialog->isVisible()) {
                dialogShown_ = true;
                gui_test::Cancel(dialog);
            }
        });
        guard.start(10);
        Application->CreateForm(Form1);
        guard.stop();
        form_ = Form1;
        form_->Show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(form_->Widget()));
        Activate();
    }

    void StopProgram()
    {
        application_.reset();
        Form1 = nullptr;
        CommandLinePalette.clear();
    }

    // Keys go to the active window; without a window manager nothing makes our
    // window active again after a dialog closed.
    void Activate()
    {
        form_->Widget()->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(form_->Widget()));
    }

    fs::path PalettePath() const { return root_ / "distinct.pal"; }
    fs::path Pictures() const { return root_ / "home" / "Pictures"; }

    // What the image control shows.
    QImage Shown() const { return AsRgb(form_->xmg->Widget()->grab().toImage()); }

    void PressCtrl(Qt::Key key)
    {
        Activate();
        QTest::keyClick(form_->Widget(), key, Qt::ControlModifier);
    }

    // Right-clicks the picture where a user would, through the window system's
    // input path (so the toolkit makes a context-menu event of it); the menu that opens.
    QMenu* OpenContextMenu()
    {
        QWidget* picture = form_->xmg->Widget();
        const QPoint at =
            picture->mapTo(form_->Widget(), QPoint(picture->width() / 3, picture->height() / 2));
        QTest::mouseClick(form_->Widget()->windowHandle(), Qt::RightButton, Qt::NoModifier, at);
        QMenu* menu = nullptr;
        const bool open = WaitUntil([&] {
            menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            return menu && menu->isVisible();
        });
        EXPECT_TRUE(open) << "no context menu";
        return open ? menu : nullptr;
    }

    static QString Caption(const QAction* action) { return action->text().section(QLatin1Char('\t'), 0, 0); }

    static QAction* Item(QMenu* menu, const QString& caption)
    {
        for (QAction* action : menu->actions())
            if (Caption(action) == caption)
                return action;
        ADD_FAILURE() << "no item " << caption.toStdString();
        return nullptr;
    }

    // Chooses an item by clicking, through submenus: {"Sweep Rate", "100 per second"}.
    void Choose(const QStringList& path)
    {
        QMenu* menu = OpenContextMenu();
        for (const QString& caption : path) {
            ASSERT_NE(menu, nullptr);
            QAction* action = Item(menu, caption);
            ASSERT_NE(action, nullptr);
            QTest::mouseClick(menu, Qt::LeftButton, Qt::NoModifier, menu->actionGeometry(action).center());
            if (action->menu()) {
                menu = action->menu();
                ASSERT_TRUE(WaitUntil([&] { return menu->isVisible(); })) << "submenu did not open";
            }
        }
    }

    // The captions of the Sweep Rate submenu, and which one is checked; the
    // menu is closed again with Escape.
    std::pair<QStringList, QString> RateItems()
    {
        QMenu* menu = OpenContextMenu();
        if (!menu)
            return {};
        QAction* rates = Item(menu, QStringLiteral("Sweep Rate"));
        std::pair<QStringList, QString> result;
        if (rates && rates->menu()) {
            for (QAction* action : rates->menu()->actions()) {
                result.first << Caption(action);
                if (action->isChecked())
                    result.second = Caption(action);
            }
        }
        QTest::keyClick(menu, Qt::Key_Escape);
        EXPECT_TRUE(WaitUntil([&] { return !menu->isVisible(); }));
        return result;
    }

    // Answers the next save dialog by typing `name` into its name box and
    // pressing Return; what the dialog showed is kept in seen_.
    std::shared_ptr<bool> AnswerSaveDialog(const QString& name,
                                           const std::function<void(QFileDialog*)>& before = {})
    {
        return WhenModal<QFileDialog>([this, name, before](QFileDialog* dialog) {
            seen_ = gui_test::Inspect(dialog);
            if (before)
                before(dialog);
            gui_test::TypeAndAccept(dialog, name);
        });
    }

    // Clicks Run and calls step on a short timer while the loop runs (and after,
    // until step returns false). Returns once Run has returned.
    void RunWhile(const std::function<bool()>& step, std::chrono::seconds limit = 60s)
    {
        const auto end = Clock::now() + limit;
        bool stepping = true;
        QTimer timer;
        timer.setInterval(2);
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
        QTest::mouseClick(form_->Button1->Widget(), Qt::LeftButton);
        timer.stop();
    }

    // Runs exactly `sweeps` sweeps from Run and ends the loop after the last one
    // without fading the picture, as closing the window ends it.
    void RunSweepsThenEnd(std::int32_t sweeps)
    {
        PumpProbe probe([&] {
            if (!SweepLoopRunning() || SweepCount < sweeps)
                return SweepLoopRunning();
            EXPECT_EQ(SweepCount, sweeps);
            StopFlag = 1;
            return false;
        });
        probe.Start();
        QTest::mouseClick(form_->Button1->Widget(), Qt::LeftButton);
        QCoreApplication::removePostedEvents(&probe);
        ASSERT_FALSE(SweepLoopRunning());
    }

    void ClickStop() { QTest::mouseClick(form_->Button2->Widget(), Qt::LeftButton); }

    // The picture as it now is, saved with Ctrl+S under `name` in Pictures; the
    // saved file's path.
    fs::path SaveWithKeys(const QString& name)
    {
        const std::shared_ptr<bool> answered = AnswerSaveDialog(name);
        PressCtrl(Qt::Key_S);
        EXPECT_TRUE(*answered) << "no save dialog";
        return Pictures() / name.toStdString();
    }

    TForm1* form_ = nullptr;
    std::unique_ptr<TApplication> application_;
    bool dialogShown_ = false;
    gui_test::DialogSeen seen_;
    fs::path root_;

private:
    QTemporaryDir dir_;
    std::unique_ptr<ScopedVariable> home_;
    std::unique_ptr<ScopedVariable> config_;
};

TEST_F(PictureWindowTest, PaletteNamedOnTheCommandLineIsLoadedWithoutTheDialog)
{
    EXPECT_FALSE(dialogShown_) << "a dialog came up at start-up";
    EXPECT_EQ(form_->xmg->PalFile, PalettePath().string());
    const QByteArray file = DistinctPalette();
    for (int j = 0; j < 1024; ++j) {
        const int want = j == 4 ? 0 : j == 5 ? 128 : j == 6 ? 0 : static_cast<std::uint8_t>(file[j]);
        ASSERT_EQ(form_->xmg->Pal[static_cast<std::size_t>(j)], want) << "byte " << j;
    }
    RunSweepsThenEnd(100);
    const QImage shown = Shown();
    EXPECT_EQ(shown.pixel(0, 0) & 0xFFFFFFu, PaletteColour(1) & 0xFFFFFFu);
    EXPECT_EQ(shown.pixel(1, 1) & 0xFFFFFFu, PaletteColour(0) & 0xFFFFFFu);
}

TEST_F(PictureWindowTest, CtrlSSavesThePictureAsShownUnderTheProposedNameInPictures)
{
    RunSweepsThenEnd(300);
    const QString before = QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    const std::shared_ptr<bool> answered = WhenModal<QFileDialog>([this](QFileDialog* dialog) {
        seen_ = gui_test::Inspect(dialog);
        // Return accepts the proposed name as it stands.
        gui_test::TypeAndAccept(dialog, gui_test::Inspect(dialog).fileName);
    });
    PressCtrl(Qt::Key_S);
    const QString after = QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    ASSERT_TRUE(*answered) << "no save dialog";

    EXPECT_EQ(seen_.title, QStringLiteral("Save Picture As"));
    EXPECT_EQ(seen_.directory.toStdString(), Pictures().string());
    EXPECT_TRUE(seen_.filter.startsWith(QStringLiteral("PNG pictures"))) << seen_.filter.toStdString();
    const QRegularExpressionMatch match =
        QRegularExpression(QStringLiteral("^varnello-(\\d{8}-\\d{6})\\.png$")).match(seen_.fileName);
    ASSERT_TRUE(match.hasMatch()) << seen_.fileName.toStdString();
    EXPECT_GE(match.captured(1), before);
    EXPECT_LE(match.captured(1), after);

    EXPECT_EQ(Listing(Pictures()), std::vector<std::string>{seen_.fileName.toStdString()});
    const QImage saved(QString::fromStdString((Pictures() / seen_.fileName.toStdString()).string()), "PNG");
    EXPECT_EQ(saved.size(), QSize(kWidth, kHeight));
    EXPECT_EQ(Difference(AsRgb(saved), Shown()), "");
}

TEST_F(PictureWindowTest, SavePictureAsInTheContextMenuSavesTheSamePicture)
{
    RunSweepsThenEnd(150);
    const std::shared_ptr<bool> answered = AnswerSaveDialog(QStringLiteral("from-menu.png"));
    Choose({QStringLiteral("Save Picture As\u2026")});
    ASSERT_TRUE(*answered) << "no save dialog";
    const QImage saved(QString::fromStdString((Pictures() / "from-menu.png").string()), "PNG");
    EXPECT_EQ(Difference(AsRgb(saved), Shown()), "");
}

// The menu lists its items with the keys that do the same.
TEST_F(PictureWindowTest, ContextMenuShowsItsItemsAndTheirKeys)
{
    QMenu* menu = OpenContextMenu();
    ASSERT_NE(menu, nullptr);
    QStringList texts;
    for (const QAction* action : menu->actions())
        texts << action->text();
    EXPECT_EQ(texts, (QStringList{QStringLiteral("Save Picture As\u2026\tCtrl+S"),
                                  QStringLiteral("Copy Picture\tCtrl+C"), QStringLiteral("Sweep Rate")}));
    QTest::keyClick(menu, Qt::Key_Escape);
    EXPECT_TRUE(WaitUntil([&] { return !menu->isVisible(); }));
}

TEST_F(PictureWindowTest, NamesThatDoNotEndInPngGetItAppended)
{
    struct Case {
        const char* typed;
        const char* written;
    };
    const Case cases[] = {
        {"plain", "plain.png"},           {"upper.PNG", "upper.PNG"},     {"photo.jpg", "photo.jpg.png"},
        {"two.dots.png", "two.dots.png"}, {"trailing.", "trailing..png"},
    };
    RunSweepsThenEnd(40);
    std::vector<std::string> expected;
    for (const Case& c : cases) {
        SaveWithKeys(QString::fromUtf8(c.typed));
        expected.emplace_back(c.written);
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(Listing(Pictures()), expected) << "typed " << c.typed;
    }
}

// The dialog asks before it replaces a file, about the name that gets written
// (here with .png appended), and replaces it only when told yes.
TEST_F(PictureWindowTest, AnExistingFileIsReplacedOnlyAfterTheDialogAsks)
{
    RunSweepsThenEnd(60);
    const fs::path old = Pictures() / "old.png";
    std::ofstream(old) << "an earlier file";

    for (const QMessageBox::StandardButton answer : {QMessageBox::No, QMessageBox::Yes}) {
        QString question;
        bool dialogStayed = false;
        const std::shared_ptr<bool> answered = WhenModal<QFileDialog>([&](QFileDialog* dialog) {
            WhenModal<QMessageBox>([&](QMessageBox* box) {
                question = box->text();
                QTest::mouseClick(box->button(answer), Qt::LeftButton);
            });
            gui_test::TypeAndAccept(dialog, QStringLiteral("old"));
            dialogStayed = WaitUntil([&] { return !question.isEmpty(); }) && dialog->isVisible();
            if (dialogStayed)
                gui_test::Cancel(dialog);
        });
        PressCtrl(Qt::Key_S);
        ASSERT_TRUE(*answered);
        EXPECT_TRUE(question.contains(QStringLiteral("old.png"))) << question.toStdString();
        EXPECT_TRUE(question.contains(QStringLiteral("already exists"))) << question.toStdString();
        EXPECT_EQ(Listing(Pictures()), std::vector<std::string>{"old.png"});
        const QImage now(QString::fromStdString(old.string()), "PNG");
        if (answer == QMessageBox::No) {
            EXPECT_TRUE(dialogStayed) << "after No the dialog stays for another name";
            EXPECT_TRUE(now.isNull()) << "replaced although told not to";
        } else {
            EXPECT_EQ(Difference(AsRgb(now), Shown()), "");
        }
    }
}

TEST_F(PictureWindowTest, AFolderThatCannotBeWrittenGetsAMessageAndNoFile)
{
    RunSweepsThenEnd(80);
    const fs::path locked = Pictures() / "locked";
    fs::create_directory(locked);
    fs::permissions(locked, fs::perms::owner_read | fs::perms::owner_exec);
    const RespectFilePermissions permissions;
    ASSERT_FALSE(std::ofstream(locked / "probe").is_open())
        << "the folder can be written: the test proves nothing";

    QString message;
    QString title;
    const std::shared_ptr<bool> answered = WhenModal<QFileDialog>([&](QFileDialog* dialog) {
        WhenModal<QMessageBox>([&](QMessageBox* box) {
            message = box->text();
            title = box->windowTitle();
            QTest::keyClick(box, Qt::Key_Return);
        });
        gui_test::TypeAndAccept(dialog, QStringLiteral("locked/shot.png"));
    });
    PressCtrl(Qt::Key_S);
    ASSERT_TRUE(*answered);
    EXPECT_EQ(title, QStringLiteral("Varnello"));
    EXPECT_TRUE(message.contains(QString::fromStdString((locked / "shot.png").string())))
        << message.toStdString();
    EXPECT_TRUE(message.contains(QStringLiteral("Permission denied"))) << message.toStdString();
    EXPECT_TRUE(Listing(locked).empty()) << "a partial file was left";
    fs::permissions(locked, fs::perms::owner_all);
}

// Another program reads the clipboard while this one runs and serves it.
QImage ClipboardPng()
{
    QProcess xclip;
    xclip.start(QStringLiteral("xclip"),
                {QStringLiteral("-selection"), QStringLiteral("clipboard"), QStringLiteral("-t"),
                 QStringLiteral("image/png"), QStringLiteral("-o")});
    if (!xclip.waitForStarted(10000)) {
        ADD_FAILURE() << "xclip did not start (installed by scripts/deps.sh)";
        return {};
    }
    // Our own event loop answers xclip's request for the data meanwhile.
    const bool ended = WaitUntil([&] { return xclip.state() == QProcess::NotRunning; }, 30000);
    if (!ended) {
        xclip.kill();
        xclip.waitForFinished(5000);
        ADD_FAILURE() << "xclip did not finish";
        return {};
    }
    EXPECT_EQ(xclip.exitCode(), 0) << xclip.readAllStandardError().toStdString();
    return QImage::fromData(xclip.readAllStandardOutput(), "PNG");
}

TEST_F(PictureWindowTest, CtrlCAndCopyPictureInTheMenuPutThePictureOnTheClipboard)
{
    RunSweepsThenEnd(200);
    PressCtrl(Qt::Key_C);
    const QImage first = ClipboardPng();
    ASSERT_EQ(first.size(), QSize(kWidth, kHeight));
    const QImage shownFirst = Shown();
    EXPECT_EQ(Difference(AsRgb(first), shownFirst), "");

    // Stop leaves the grid alone; the menu copies that.
    ClickStop();
    Choose({QStringLiteral("Copy Picture")});
    const QImage second = ClipboardPng();
    EXPECT_EQ(Difference(AsRgb(second), Shown()), "");
    EXPECT_NE(Difference(AsRgb(second), shownFirst), "") << "the clipboard still holds the first picture";
}

// Ctrl+S while sweeps run: the dialog comes from the loop's message pump, the
// loop holds while it is open, goes on after it closes, and Stop still works.
TEST_F(PictureWindowTest, SavingWhileSweepsRunHoldsTheLoopUntilTheDialogCloses)
{
    bool fromThePump = false;
    std::int32_t atOpen = -1;
    QImage shownAtOpen;
    std::int32_t afterSave = -1;
    int phase = 0;
    RunWhile([&] {
        switch (phase) {
        case 0:
            if (SweepCount < 30)
                return true;
            AnswerSaveDialog(QStringLiteral("during.png"), [&](QFileDialog* dialog) {
                fromThePump = SweepLoopRunning();
                atOpen = SweepCount;
                shownAtOpen = Shown();
                EXPECT_TRUE(QTest::qWaitForWindowExposed(dialog));
            });
            PressCtrl(Qt::Key_S);
            // Had the dialog not held the loop, sweeps would have followed the
            // key press before the dialog came up, and the counts would differ.
            afterSave = SweepCount;
            phase = 1;
            return true;
        case 1:
            if (SweepCount < afterSave + 100)
                return true;  // the loop has gone on
            ClickStop();
            phase = 2;
            return false;
        default:
            return false;
        }
    });
    EXPECT_EQ(phase, 2) << "the loop did not go on after the dialog";
    EXPECT_TRUE(fromThePump);
    EXPECT_GE(atOpen, 30);
    EXPECT_EQ(afterSave, atOpen) << "sweeps were drawn while the dialog was open";
    EXPECT_FALSE(SweepLoopRunning());
    const QImage saved(QString::fromStdString((Pictures() / "during.png").string()), "PNG");
    EXPECT_EQ(Difference(AsRgb(saved), shownAtOpen), "");
    // Stop faded the picture to the grid alone.
    const QImage shown = Shown();
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x)
            ASSERT_EQ(shown.pixel(x, y) & 0xFFFFFFu,
                      PaletteColour(IsGridPixel(x, kHeight - 1 - y) ? 1 : 0) & 0xFFFFFFu)
                << "(" << x << ", " << y << ")";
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

// At 100 per second the program's own sweep count grows by about 100 a second:
// measured over 150 sweeps, with a wide margin for a busy machine.
TEST_F(PictureWindowTest, AtOneHundredPerSecondTheSweepCountGrowsAtAboutThatRate)
{
    Choose({QStringLiteral("Sweep Rate"), QStringLiteral("100 per second")});
    ASSERT_EQ(SweepRate, 100);
    std::optional<std::pair<Clock::time_point, std::int32_t>> first;
    Clock::duration took{};
    RunWhile([&] {
        if (!first) {
            if (SweepCount >= 5)
                first.emplace(Clock::now(), SweepCount);
            return true;
        }
        if (SweepCount < first->second + 150)
            return true;
        took = Clock::now() - first->first;
        ClickStop();
        return false;
    });
    const double seconds = std::chrono::duration<double>(took).count();
    const double rate = 150 / seconds;
    EXPECT_GT(rate, 60) << "150 sweeps took " << seconds << " s";
    EXPECT_LT(rate, 130) << "150 sweeps took " << seconds << " s";
}

// From unlimited to 100 per second in the middle of a run: the very next sweep
// waits its 10 ms, and so do those after it; back to unlimited, they come at once.
TEST_F(PictureWindowTest, ARateChosenDuringARunTakesEffectFromTheNextSweep)
{
    // When each sweep was drawn: the probe runs in the pump right after it.
    std::vector<std::pair<std::int32_t, Clock::time_point>> drawn;
    PumpProbe record([&] {
        if (SweepLoopRunning() && (drawn.empty() || drawn.back().first != SweepCount))
            drawn.emplace_back(SweepCount, Clock::now());
        return true;
    });
    record.Start();
    const auto drawnAt = [&](std::int32_t count) -> std::optional<Clock::time_point> {
        for (const auto& [c, at] : drawn)
            if (c == count)
                return at;
        return std::nullopt;
    };

    int phase = 0;
    Clock::time_point paced;
    std::int32_t atPaced = 0;
    Clock::time_point unlimited;
    std::int32_t atUnlimited = 0;
    RunWhile([&] {
        switch (phase) {
        case 0:
            if (SweepCount < 200)
                return true;
            Choose({QStringLiteral("Sweep Rate"), QStringLiteral("100 per second")});
            paced = Clock::now();
            atPaced = SweepCount;
            phase = 1;
            return true;
        case 1:
            if (SweepCount < atPaced + 21)
                return true;
            Choose({QStringLiteral("Sweep Rate"), QStringLiteral("Unlimited")});
            unlimited = Clock::now();
            atUnlimited = SweepCount;
            phase = 2;
            return true;
        case 2:
            if (SweepCount < atUnlimited + 2000)
                return true;
            ClickStop();
            phase = 3;
            return false;
        default:
            return false;
        }
    });
    QCoreApplication::removePostedEvents(&record);
    ASSERT_EQ(phase, 3);
    const std::optional<Clock::time_point> next = drawnAt(atPaced + 1);
    const std::optional<Clock::time_point> twentyFirst = drawnAt(atPaced + 21);
    const std::optional<Clock::time_point> last = drawnAt(atUnlimited + 2000);
    ASSERT_TRUE(next && twentyFirst && last);
    EXPECT_GE(*next - paced, 10ms) << "the first sweep after the choice came early";
    EXPECT_GE(*twentyFirst - paced, 210ms) << "21 sweeps at 100 per second";
    // At 100 per second 2000 sweeps would take 20 s.
    EXPECT_LT(*last - unlimited, 15s) << "still paced after choosing Unlimited";
}

// Closing the window while a paced loop waits for its next sweep ends the
// loop; the picture is not faded.
TEST_F(PictureWindowTest, ClosingWhileAPacedLoopWaitsEndsIt)
{
    Choose({QStringLiteral("Sweep Rate"), QStringLiteral("100 per second")});
    bool closed = false;
    RunWhile([&] {
        if (SweepCount < 5)
            return true;
        form_->Widget()->close();
        closed = true;
        return false;
    });
    EXPECT_TRUE(closed);
    EXPECT_EQ(StopFlag, 1);
    EXPECT_FALSE(SweepLoopRunning());
    EXPECT_TRUE(application_->Terminated());
    int lit = 0;
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x)
            lit += !IsGridPixel(x, y) && form_->xmg->Rows[0].data()[y][x] != 0;
    EXPECT_GT(lit, 0) << "the picture was faded";
}

// ---- the window's picture after N sweeps against --render ----

// In a fresh process (the program's deviates start from their start state),
// the window at the rate given, Run, exactly N sweeps, the loop ended without a
// fade, and the picture saved with Ctrl+S to the path given.
constexpr char kChildVariable[] = "VARNELLO_TEST_CHILD";  // "N RATE PATH"

TEST_F(PictureWindowTest, ChildSavesThePictureAfterNSweeps)
{
    const char* spec = std::getenv(kChildVariable);
    if (!spec)
        GTEST_SKIP() << "run by WindowPictureAfterNSweepsIsTheRender";
    std::int32_t sweeps = 0;
    std::int32_t rate = 0;
    char path[4096] = {};
    ASSERT_EQ(std::sscanf(spec, "%d %d %4095s", &sweeps, &rate, path), 3);
    SweepRate = rate;
    RunSweepsThenEnd(sweeps);
    const std::shared_ptr<bool> answered = AnswerSaveDialog(QString::fromUtf8(path));
    PressCtrl(Qt::Key_S);
    ASSERT_TRUE(*answered);
    const QImage saved(QString::fromUtf8(path), "PNG");
    EXPECT_EQ(Difference(AsRgb(saved), Shown()), "");
}

TEST(PictureProgramTest, WindowPictureAfterNSweepsIsTheRender)
{
    constexpr int kSweeps = 500;
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const fs::path root = QDir(dir.path()).canonicalPath().toStdString();
    {
        std::ofstream palette(root / "distinct.pal", std::ios::binary);
        const QByteArray bytes = DistinctPalette();
        palette.write(bytes.data(), bytes.size());
    }

    process::Options render;
    render.arguments = {VARNELLO_EXECUTABLE,     "--render",  (root / "render.png").string(),  "--sweeps",
                        std::to_string(kSweeps), "--palette", (root / "distinct.pal").string()};
    const process::Result rendered = process::Run(render, 120s);
    ASSERT_EQ(rendered.exitStatus, 0) << rendered.err;
    std::ifstream renderFile(root / "render.png", std::ios::binary);
    const std::string renderBytes((std::istreambuf_iterator<char>(renderFile)),
                                  std::istreambuf_iterator<char>());

    for (const int rate : {0, 1000}) {
        SCOPED_TRACE("rate " + std::to_string(rate));
        const fs::path saved = root / ("window-" + std::to_string(rate) + ".png");
        process::Options child;
        child.arguments = {fs::read_symlink("/proc/self/exe").string(),
                           "--gtest_filter=PictureWindowTest.ChildSavesThePictureAfterNSweeps"};
        child.environment[kChildVariable] =
            std::to_string(kSweeps) + " " + std::to_string(rate) + " " + saved.string();
        const process::Result result = process::Run(child, 180s);
        ASSERT_TRUE(result.finished) << "the child did not finish";
        ASSERT_EQ(result.exitStatus, 0) << result.out << result.err;
        ASSERT_NE(result.out.find("[  PASSED  ] 1 test"), std::string::npos) << result.out;
        std::ifstream savedFile(saved, std::ios::binary);
        const std::string savedBytes((std::istreambuf_iterator<char>(savedFile)),
                                     std::istreambuf_iterator<char>());
        ASSERT_FALSE(savedBytes.empty());
        EXPECT_TRUE(savedBytes == renderBytes) << "the window's picture differs from the render";
    }
}

}  // namespace
