// Start-up of the main window: the palette dialog first, then the window with
// its layout, focus, access keys and prepared bitmaps.

#include <QFile>
#include <QGuiApplication>
#include <QPushButton>
#include <QScreen>
#include <QWindow>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>
#include <xcb/xcb.h>

#include "app/window/form1.h"
#include "app/sweep/step_signal.h"
#include "app/window/stop_flag.h"
#include "support/gui_test.h"
#include "platform/testing.h"

namespace {

using namespace gui_test;

// A property of an X window as 32-bit items, read over a connection of the
// test's own; empty when the window does not have it.
std::vector<std::uint32_t> WindowProperty(WId window, const char* name)
{
    std::vector<std::uint32_t> items;
    xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
    // xcb_connect hands back a connection object even when it fails, so the error has to be asked
    // for here, and the disconnect below stands outside this block to release the object in both
    // cases.
    if (xcb_connection_has_error(connection) == 0) {
        // The 1 asks only for an atom that already exists. A name no client has used gives
        // XCB_ATOM_NONE, and the result stays empty.
        const xcb_intern_atom_cookie_t atomCookie =
            xcb_intern_atom(connection, 1, static_cast<std::uint16_t>(std::strlen(name)), name);
        xcb_intern_atom_reply_t* atom = xcb_intern_atom_reply(connection, atomCookie, nullptr);
        if (atom != nullptr && atom->atom != XCB_ATOM_NONE) {
            // The first 0 leaves the property in place. The last two arguments are an offset and a
            // length in 32-bit units, so at most 64 items, or 256 bytes, come back.
            const xcb_get_property_cookie_t cookie =
                xcb_get_property(connection, 0, static_cast<xcb_window_t>(window), atom->atom,
                                 XCB_GET_PROPERTY_TYPE_ANY, 0, 64);
            xcb_get_property_reply_t* reply = xcb_get_property_reply(connection, cookie, nullptr);
            // A window without the property still gets a reply, with format 0, so the null check
            // alone would not be enough.
            if (reply != nullptr && reply->format == 32) {
                const auto* values = static_cast<const std::uint32_t*>(xcb_get_property_value(reply));
                // The length is in bytes: 72 bytes make 18 items. The copy must be made before the
                // reply that owns the values is freed.
                items.assign(values, values + xcb_get_property_value_length(reply) / 4);
            }
            // Replies are allocated with malloc and belong to the caller. Freeing a null one does
            // nothing, so failed requests need no branch of their own.
            std::free(reply);
        }
        std::free(atom);
    }
    xcb_disconnect(connection);
    return items;
}

// Form1 is a global, so each test creates its own window through Create and TearDown clears the
// pointer again. Create does not show the window; tests that need focus or a position on the
// screen call ShowActive afterwards.
class StartUp : public GuiTest {
protected:
    void TearDown() override
    {
        // The base class tears down first, then the pointer is cleared, so that the check of Form1
        // in Create cannot meet the pointer of an earlier test.
        GuiTest::TearDown();
        Form1 = nullptr;
    }

    // Must run before Create, because the palette dialog comes up while the form is being created.
    // A failed assertion leaves only this helper, not the test that called it.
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
        // The answer is registered before CreateForm, which does not return until the modal dialog
        // is closed. The lambda holds references to locals of this function, which is sound
        // because it runs inside that call.
        auto done = WhenModal<QFileDialog>([&](QFileDialog* dialog) {
            seen = Inspect(dialog);
            // Becomes true only when Form1 is already set while the dialog is up and its widget is
            // still hidden. The dialog is inspected before answer closes it.
            seenBeforeWindow_ = Form1 && !vcl_testing::WidgetOf(*Form1)->isVisible();
            answer(dialog);
        });
        Application->CreateForm(Form1);
        // An EXPECT, since ASSERT macros return without a value and cannot be used in a function
        // that returns one.
        EXPECT_TRUE(*done) << "the palette dialog did not come up";
        return seen;
    }

    // Key tests send their keys to QApplication::focusWidget(), which is null until a window of
    // the program is active, so they need this wait and not just Show.
    void ShowActive()
    {
        Form1->Show();
        ASSERT_TRUE(test_support::WaitExposedAndActive(vcl_testing::WidgetOf(*Form1)));
    }

    static PALETTEENTRY Entry(const TBitmap& bitmap, unsigned index)
    {
        // Zeroed first, so a failed read gives a defined entry besides the failed expectation.
        PALETTEENTRY entry{};
        EXPECT_EQ(GetPaletteEntries(bitmap.Palette(), index, 1, &entry), 1u);
        return entry;
    }

    static void ExpectDarkGreenEntryOne()
    {
        // Only bitmaps 0 and 1 are prepared at start-up; the third keeps its empty size.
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
    // Samples the first entry, the neighbour of entry 1 and the last. The parts are unsigned bytes
    // added as int, so a sum of 0 means that all three are 0.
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
    // 256 entries of four bytes: entry n starts at byte 4 * n, so entry 1 takes bytes 4 to 7 and
    // entry 2 bytes 8 to 11.
    QByteArray bytes(1024, 0);
    bytes[4] = char(250), bytes[5] = 10, bytes[6] = 20, bytes[7] = 33;  // entry 1: not green
    bytes[8] = 1, bytes[9] = 2, bytes[10] = 3;                          // entry 2
    WritePalette("vpdp.pal", bytes);
    Create([](QFileDialog* d) { QTest::keyClick(d, Qt::Key_Return); });  // the proposed name
    // Accepting the dialog stores the full path, whereas Cancel leaves the bare file name.
    EXPECT_EQ(QString::fromStdString(Form1->xmg->PalFile), Path("vpdp.pal"));
    EXPECT_EQ(Form1->xmg->Pal[7], 33);  // the fourth byte is left alone
    ExpectDarkGreenEntryOne();
    // Entry 2 shows that the file really was loaded and that the override stops at entry 1.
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
    // Centres are whole pixels and an even width or height has no middle pixel, hence the
    // tolerance of 1. The frame is measured, not just the client area.
    EXPECT_NEAR(window->frameGeometry().center().x(), desktop.center().x(), 1);
    EXPECT_NEAR(window->frameGeometry().center().y(), desktop.center().y(), 1);
    const Qt::WindowFlags flags = window->windowFlags();
    EXPECT_TRUE(flags & Qt::WindowMinimizeButtonHint);
    EXPECT_TRUE(flags & Qt::WindowCloseButtonHint);
    EXPECT_FALSE(flags & Qt::WindowMaximizeButtonHint);

    // What a window manager reads: minimum and maximum size equal, so it can neither
    // resize nor maximise the window, and no maximise function or button.
    const std::vector<std::uint32_t> hints = WindowProperty(window->winId(), "WM_NORMAL_HINTS");
    // Stops the test before the indexing below, which reaches item 8.
    ASSERT_GE(hints.size(), 9u) << "no size hints on the window";
    constexpr std::uint32_t kMinSize = 1u << 4, kMaxSize = 1u << 5;
    EXPECT_EQ(hints[0] & (kMinSize | kMaxSize), kMinSize | kMaxSize) << "flags " << hints[0];
    EXPECT_EQ(hints[5], 688u);  // minimum width
    EXPECT_EQ(hints[6], 496u);  // minimum height
    EXPECT_EQ(hints[7], 688u);  // maximum width
    EXPECT_EQ(hints[8], 496u);  // maximum height
    // The functions and decorations it offers leave out maximising.
    const std::vector<std::uint32_t> motif = WindowProperty(window->winId(), "_MOTIF_WM_HINTS");
    ASSERT_GE(motif.size(), 3u) << "no function and decoration hints on the window";
    // Item 0 says which of the following items count: without these two bits a window manager
    // ignores the functions in item 1 and the decorations in item 2.
    constexpr std::uint32_t kFunctionsGiven = 1u << 0, kDecorationsGiven = 1u << 1;
    // The "all" bit turns the meaning round: the other bits then name what is left out. A clear
    // maximise bit therefore proves something only while the "all" bit is clear too.
    constexpr std::uint32_t kAllFunctions = 1u << 0, kMaximiseFunction = 1u << 4;
    constexpr std::uint32_t kAllDecorations = 1u << 0, kMaximiseDecoration = 1u << 6;
    EXPECT_EQ(motif[0] & (kFunctionsGiven | kDecorationsGiven), kFunctionsGiven | kDecorationsGiven);
    EXPECT_EQ(motif[1] & (kAllFunctions | kMaximiseFunction), 0u) << "functions " << motif[1];
    EXPECT_EQ(motif[2] & (kAllDecorations | kMaximiseDecoration), 0u) << "decorations " << motif[2];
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
    // The picture ends at 40 + 400 = 440, so the buttons at 456 lie 16 pixels below it.
    EXPECT_EQ(vcl_testing::WidgetOf(*Form1->Button1)->geometry(), QRect(184, 456, 75, 25));
    EXPECT_EQ(vcl_testing::WidgetOf(*Form1->Button2)->geometry(), QRect(448, 456, 75, 25));
}

TEST_F(StartUp, ButtonsShowTheirCaptionsInTheWindowFont)
{
    Create(Cancel);
    auto* run = static_cast<QPushButton*>(vcl_testing::WidgetOf(*Form1->Button1));
    auto* stop = static_cast<QPushButton*>(vcl_testing::WidgetOf(*Form1->Button2));
    // The ampersand marks the access key, R here and S below, which AccessKeysClickTheButtons
    // presses with Alt.
    EXPECT_EQ(run->text(), "&Run");
    EXPECT_EQ(stop->text(), "&Stop");
    // QFontInfo describes the font actually found on the system, not the one that was asked for.
    const QFontInfo info(vcl_testing::WidgetOf(*Form1)->font());
    EXPECT_EQ(info.pixelSize(), 11);
    EXPECT_EQ(info.styleHint(), QFont::SansSerif) << info.family().toStdString();
    EXPECT_FALSE(info.fixedPitch());
}

TEST_F(StartUp, FocusStartsOnRunAndTabMovesToStop)
{
    Create(Cancel);
    ShowActive();
    // Polled, as focus may settle only after activation. The Tab presses below are delivered
    // synchronously and can be checked at once; the second one wraps from Stop back to Run.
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
    // These recorders replace the handlers the form description bound, so a press only adds a name
    // to the list.
    Form1->Button1->OnClick = [&](TObject*) { clicks.emplace_back("Run"); };
    Form1->Button2->OnClick = [&](TObject*) { clicks.emplace_back("Stop"); };
    // An access key clicks the button the way the mouse would, shortly after.
    const std::pair<Qt::Key, const char*> presses[] = {
        {Qt::Key_R, "Run"}, {Qt::Key_S, "Stop"}, {Qt::Key_R, "Run"}};
    std::vector<std::string> expected;
    for (const auto& [key, button] : presses) {
        QTest::keyClick(QApplication::focusWidget(), key, Qt::AltModifier);
        expected.emplace_back(button);
        // Waiting on the count and then comparing the whole list catches a missing click, a click
        // on the wrong button and one click too many.
        EXPECT_TRUE(WaitFor(std::string("Alt + access key clicked ") + button,
                            [&] { return clicks.size() == expected.size(); }));
        EXPECT_EQ(clicks, expected);
    }
    EXPECT_TRUE(Form1->Button1->Focused());
}

TEST_F(StartUp, HandlersAreBoundByTheFormDescription)
{
    Create(Cancel);
    // Asserted, because calling an empty handler below would end the test program instead of
    // failing one test.
    ASSERT_TRUE(Form1->Button1->OnClick);
    ASSERT_TRUE(Form1->Button2->OnClick);
    ASSERT_TRUE(Form1->OnClose);
    // Cleared first, so that the 1 can only come from the OnClose call.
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
    // The control sits at (60, 40), so entry 0, column 0 appears at window pixel (60, 40 + 399) =
    // (60, 439), and entry 399, column 599 at (659, 40).
    rows[0][0] = 1;      // bottom-left, dark green
    rows[399][599] = 1;  // top-right
    Form1->xmg->Canvas()->Draw(0, 0, Form1->xmg->Bmp[0].get());
    Form1->xmg->Update();
    const QImage shown = vcl_testing::WidgetOf(*Form1)->grab().toImage();
    EXPECT_EQ(shown.pixel(60, 439), qRgb(0, 128, 0));
    EXPECT_EQ(shown.pixel(659, 40), qRgb(0, 128, 0));
    // The neighbour inside the picture has index 0, which is black. The pixel one step left of the
    // picture must still show the window's background.
    EXPECT_EQ(shown.pixel(61, 439), qRgb(0, 0, 0));
    EXPECT_EQ(shown.pixel(59, 439), QApplication::palette().color(QPalette::Button).rgb());
}

// Closing the window while no sweep runs: FormClose, then the loop ends.
TEST_F(StartUp, ClosingTheWindowEndsTheMessageLoop)
{
    Create(Cancel);
    bool closedWhileVisible = false;
    // Queued before Run, which blocks until the window closes; the callback then runs from inside
    // the message loop.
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
