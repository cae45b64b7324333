// Start-up of the main window: the palette dialog first, then the window with
// its layout, focus, access keys and prepared bitmaps.

#include <QFile>
#include <QGuiApplication>
#include <QPushButton>
#include <QScreen>
#include <QWindow>

#include "app/form1.h"
#include "app/step_signal.h"
#include "app/stop_flag.h"
#include "support/gui_test.h"
#include "platform/testing.h"

namespace {

using namespace gui_test;

class StartUp : public GuiTest {
protected:
    void TearDown() override
    {
        GuiTest::TearDown();
        Form1 = nullptr;
    }

    void WritePalette(const QString& name, const QByteArray& bytes)
    {
        QFile file(Path(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }

    // Creates the main window, answering the palette dialog with answer.
    DialogSeen Create(const std::function<void(QFileDialog*)>& answer)
    {
        DialogSeen seen;
        auto done = WhenModal<QFileDialog>([&](QFileDialog* dialog) {
            seen = Inspect(dialog);
            seenBeforeWindow_ = Form1 && !vcl_testing::WidgetOf(*Form1)->isVisible();
            answer(dialog);
        });
        Application->CreateForm(Form1);
        EXPECT_TRUE(*done) << "the palette dialog did not come up";
        return seen;
    }

    void ShowActive()
    {
        Form1->Show();
        ASSERT_TRUE(test_support::WaitExposedAndActive(vcl_testing::WidgetOf(*Form1)));
    }

    static PALETTEENTRY Entry(const TBitmap& bitmap, unsigned index)
    {
        PALETTEENTRY entry{};
        EXPECT_EQ(GetPaletteEntries(bitmap.Palette(), index, 1, &entry), 1u);
        return entry;
    }

    static void ExpectDarkGreenEntryOne()
    {
        for (int i : {0, 1}) {
            SCOPED_TRACE(i);
            const PALETTEENTRY e = Entry(*Form1->xmg->Bmp[i], 1);
            EXPECT_EQ(e.peRed, 0);
            EXPECT_EQ(e.peGreen, 128);
            EXPECT_EQ(e.peBlue, 0);
            EXPECT_EQ(e.peFlags, 0);
        }
    }

    bool seenBeforeWindow_ = false;
};

TEST_F(StartUp, PaletteDialogComesFirstProposingVpdpInCurrentDirectory)
{
    const DialogSeen seen = Create(Cancel);
    EXPECT_TRUE(seenBeforeWindow_);
    EXPECT_EQ(seen.title, "Open Palette File");
    EXPECT_EQ(seen.filter, "Palette files (*.pal)");
    EXPECT_EQ(seen.fileName, "vpdp.pal");
    EXPECT_EQ(seen.directory, DirPath());
    EXPECT_TRUE(ForceCurrentDirectory);
}

TEST_F(StartUp, CancelStillPreparesBothBitmapsWithDarkGreenEntryOne)
{
    Create(Cancel);
    EXPECT_EQ(Form1->xmg->PalFile, "vpdp.pal");
    ExpectDarkGreenEntryOne();
    for (unsigned n : {0u, 2u, 255u}) {
        const PALETTEENTRY e = Entry(*Form1->xmg->Bmp[0], n);
        EXPECT_EQ(e.peRed + e.peGreen + e.peBlue, 0) << "entry " << n;
    }
    for (int i : {0, 1}) {
        const TBitmap& bitmap = *Form1->xmg->Bmp[i];
        EXPECT_EQ(bitmap.Width(), 600);
        EXPECT_EQ(bitmap.Height(), 400);
        const TRowTable& rows = Form1->xmg->Rows[i];
        ASSERT_EQ(rows.size(), 400u);
        EXPECT_EQ(rows.data()[0], bitmap.ScanLine(399));
        EXPECT_EQ(rows.data()[399], bitmap.ScanLine(0));
    }
    EXPECT_EQ(Form1->xmg->Bmp[2]->Width(), 0);  // the third is never sized
    EXPECT_EQ(StopFlag, 0);
    EXPECT_EQ(StepSignal[449], StepTable[49]);
    EXPECT_EQ(StepSignal[599], 1.0f);
}

TEST_F(StartUp, PaletteFileEntryOneIsOverriddenWithDarkGreen)
{
    QByteArray bytes(1024, 0);
    bytes[4] = char(250), bytes[5] = 10, bytes[6] = 20, bytes[7] = 33;  // entry 1: not green
    bytes[8] = 1, bytes[9] = 2, bytes[10] = 3;                          // entry 2
    WritePalette("vpdp.pal", bytes);
    Create([](QFileDialog* d) { QTest::keyClick(d, Qt::Key_Return); });  // the proposed name
    EXPECT_EQ(QString::fromStdString(Form1->xmg->PalFile), Path("vpdp.pal"));
    EXPECT_EQ(Form1->xmg->Pal[7], 33);  // the fourth byte is left alone
    ExpectDarkGreenEntryOne();
    const PALETTEENTRY two = Entry(*Form1->xmg->Bmp[1], 2);
    EXPECT_EQ(two.peRed, 1);
    EXPECT_EQ(two.peGreen, 2);
    EXPECT_EQ(two.peBlue, 3);
}

TEST_F(StartUp, WindowIsCentredFixedSizeAndCannotBeMaximised)
{
    Create(Cancel);
    ShowActive();
    QWidget* window = vcl_testing::WidgetOf(*Form1);
    EXPECT_EQ(window->windowTitle(), "Varnello");
    EXPECT_EQ(window->size(), QSize(688, 496));
    EXPECT_EQ(window->minimumSize(), QSize(688, 496));
    EXPECT_EQ(window->maximumSize(), QSize(688, 496));
    const QRect desktop = window->screen()->virtualGeometry();
    EXPECT_NEAR(window->frameGeometry().center().x(), desktop.center().x(), 1);
    EXPECT_NEAR(window->frameGeometry().center().y(), desktop.center().y(), 1);
    const Qt::WindowFlags flags = window->windowFlags();
    EXPECT_TRUE(flags & Qt::WindowMinimizeButtonHint);
    EXPECT_TRUE(flags & Qt::WindowCloseButtonHint);
    EXPECT_FALSE(flags & Qt::WindowMaximizeButtonHint);

    window->resize(900, 700);
    window->showMaximized();
    test_support::DeliverPendingEvents();  // what the requests were going to change has changed
    EXPECT_EQ(window->size(), QSize(688, 496));
}

TEST_F(StartUp, ImageControlSitsAt60By40WithSize600By400)
{
    Create(Cancel);
    ShowActive();
    EXPECT_EQ(Form1->xmg->Left(), 60);
    EXPECT_EQ(Form1->xmg->Top(), 40);
    EXPECT_EQ(Form1->xmg->Width(), 600);
    EXPECT_EQ(Form1->xmg->Height(), 400);
    EXPECT_EQ(vcl_testing::WidgetOf(*Form1->xmg)->geometry(), QRect(60, 40, 600, 400));
    EXPECT_EQ(vcl_testing::WidgetOf(*Form1->Button1)->geometry(), QRect(184, 456, 75, 25));
    EXPECT_EQ(vcl_testing::WidgetOf(*Form1->Button2)->geometry(), QRect(448, 456, 75, 25));
}

TEST_F(StartUp, ButtonsShowTheirCaptionsInTheWindowFont)
{
    Create(Cancel);
    auto* run = static_cast<QPushButton*>(vcl_testing::WidgetOf(*Form1->Button1));
    auto* stop = static_cast<QPushButton*>(vcl_testing::WidgetOf(*Form1->Button2));
    EXPECT_EQ(run->text(), "&Run");
    EXPECT_EQ(stop->text(), "&Stop");
    const QFontInfo info(vcl_testing::WidgetOf(*Form1)->font());
    EXPECT_EQ(info.pixelSize(), 11);
    EXPECT_EQ(info.styleHint(), QFont::SansSerif) << info.family().toStdString();
    EXPECT_FALSE(info.fixedPitch());
}

TEST_F(StartUp, FocusStartsOnRunAndTabMovesToStop)
{
    Create(Cancel);
    ShowActive();
    EXPECT_TRUE(WaitFor("Run has the focus", [] { return Form1->Button1->Focused(); }));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_TRUE(Form1->Button2->Focused());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_TRUE(Form1->Button1->Focused());
}

TEST_F(StartUp, AccessKeysClickTheButtons)
{
    Create(Cancel);
    ShowActive();
    std::vector<std::string> clicks;
    Form1->Button1->OnClick = [&](TObject*) { clicks.emplace_back("Run"); };
    Form1->Button2->OnClick = [&](TObject*) { clicks.emplace_back("Stop"); };
    // An access key clicks the button the way the mouse would, shortly after.
    const std::pair<Qt::Key, const char*> presses[] = {
        {Qt::Key_R, "Run"}, {Qt::Key_S, "Stop"}, {Qt::Key_R, "Run"}};
    std::vector<std::string> expected;
    for (const auto& [key, button] : presses) {
        QTest::keyClick(QApplication::focusWidget(), key, Qt::AltModifier);
        expected.emplace_back(button);
        EXPECT_TRUE(WaitFor(std::string("Alt + access key clicked ") + button,
                            [&] { return clicks.size() == expected.size(); }));
        EXPECT_EQ(clicks, expected);
    }
    EXPECT_TRUE(Form1->Button1->Focused());
}

TEST_F(StartUp, HandlersAreBoundByTheFormDescription)
{
    Create(Cancel);
    ASSERT_TRUE(Form1->Button1->OnClick);
    ASSERT_TRUE(Form1->Button2->OnClick);
    ASSERT_TRUE(Form1->OnClose);
    StopFlag = 0;
    TCloseAction action = caHide;
    Form1->OnClose(Form1, action);
    EXPECT_EQ(StopFlag, 1);
    EXPECT_EQ(action, caHide);
}

// The picture shown after start-up is bitmap 0 through its palette.
TEST_F(StartUp, ImageControlShowsBitmapZero)
{
    Create(Cancel);
    ShowActive();
    const raster::RowTable rows = Form1->xmg->Rows[0];
    rows[0][0] = 1;      // bottom-left, dark green
    rows[399][599] = 1;  // top-right
    Form1->xmg->Canvas()->Draw(0, 0, Form1->xmg->Bmp[0].get());
    Form1->xmg->Update();
    const QImage shown = vcl_testing::WidgetOf(*Form1)->grab().toImage();
    EXPECT_EQ(shown.pixel(60, 439), qRgb(0, 128, 0));
    EXPECT_EQ(shown.pixel(659, 40), qRgb(0, 128, 0));
    EXPECT_EQ(shown.pixel(61, 439), qRgb(0, 0, 0));
    EXPECT_EQ(shown.pixel(59, 439), QApplication::palette().color(QPalette::Button).rgb());
}

// Closing the window while no sweep runs: FormClose, then the loop ends.
TEST_F(StartUp, ClosingTheWindowEndsTheMessageLoop)
{
    Create(Cancel);
    bool closedWhileVisible = false;
    QTimer::singleShot(0, [&] {
        EXPECT_TRUE(
            WaitFor("the main window is shown", [] { return vcl_testing::WidgetOf(*Form1)->isVisible(); }));
        closedWhileVisible = vcl_testing::WidgetOf(*Form1)->isVisible();
        vcl_testing::WidgetOf(*Form1)->close();
    });
    StopFlag = 0;
    Application->Run();  // returns once the window has closed
    EXPECT_TRUE(closedWhileVisible);
    EXPECT_TRUE(Application->Terminated());
    EXPECT_EQ(StopFlag, 1);
}

}  // namespace
