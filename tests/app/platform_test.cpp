// The component library: the form's canvas, repainting, handler exceptions,
// the image's pointer and paint events, context menus opened from code, hidden
// controls, labels and accessible names.

#include <QAccessible>
#include <QCursor>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QPaintEvent>
#include <array>
#include <optional>
#include <vector>

#include "support/gui_test.h"
#include "platform/testing.h"
#include "platform/popup_menu.h"
#include "support/paint_counter.h"
#include "ximage3/ximage3.h"

namespace {

using namespace gui_test;

// A small form described the way the main window is.
class TTestForm : public TForm {
public:
    explicit TTestForm(TComponent* owner) : TForm(owner)
    {
        static constexpr std::array<TControlDescription, 2> controls{{
            {"Image", "TImage", 10, 10, 40, 30, "", -1, ""},
            {"Button", "TButton", 60, 10, 75, 25, "&Go", 0, "ButtonClick"},
        }};
        static constexpr TFormDescription description{
            .Caption = "Test",
            .ClientWidth = 200,
            .ClientHeight = 100,
            .Left = 0,
            .Top = 0,
            .Position = poDesktopCenter,
            .BorderStyle = bsSingle,
            .BorderIcons = biSystemMenu,
            .Color = clBtnFace,
            .Font = {"MS Sans Serif", -11, DEFAULT_CHARSET, clWindowText},
            .PixelsPerInch = 96,
            .TextHeight = 13,
            .OldCreateOrder = false,
            .OnCreate = "FormCreate",
            .OnClose = "",
            .Controls = controls,
        };
        const std::array fields{Field("Image", &TTestForm::Image), Field("Button", &TTestForm::Button)};
        const std::array methods{Method("FormCreate", &TTestForm::FormCreate),
                                 Method("ButtonClick", &TTestForm::ButtonClick)};
        InitComponent(description, fields, methods);
    }

    void FormCreate(TObject*)
    {
        if (throwOnCreate)
            throw Exception("Creation failed");
        created = true;
    }
    void ButtonClick(TObject*)
    {
        ++clicks;
        if (clicks == 1)
            throw Exception("First click failed");
    }

    TImage* Image = nullptr;
    TButton* Button = nullptr;
    static inline bool throwOnCreate = false;
    bool created = false;
    int clicks = 0;
};

class Platform : public GuiTest {
protected:
    TTestForm* Make()
    {
        TTestForm* form = nullptr;
        Application->CreateForm(form);
        return form;
    }

    static void ShowExposed(TForm* form)
    {
        form->Show();
        ASSERT_TRUE(test_support::WaitExposed(vcl_testing::WidgetOf(*form)));
    }

    static QImage Shown(TForm* form)
    {
        return vcl_testing::WidgetOf(*form)->grab().toImage().convertToFormat(QImage::Format_RGB32);
    }
};

QRgb Face()
{
    return QApplication::palette().color(QPalette::Button).rgb();
}

TEST_F(Platform, LineToCoversStartUpToButExcludingTheEnd)
{
    TTestForm* form = Make();
    ShowExposed(form);
    TCanvas* canvas = form->Canvas();
    struct Line {
        int x0, y0, x1, y1;
    };
    const Line lines[] = {{100, 50, 110, 50}, {120, 60, 120, 52}, {150, 70, 140, 70}, {170, 40, 175, 45}};
    for (const Line& l : lines) {
        canvas->MoveTo(l.x0, l.y0);
        canvas->LineTo(l.x1, l.y1);
        EXPECT_EQ(canvas->PenPos().x, l.x1);
        EXPECT_EQ(canvas->PenPos().y, l.y1);
    }
    const QImage shown = Shown(form);
    const QRgb black = qRgb(0, 0, 0);
    for (int x = 100; x < 110; ++x)
        EXPECT_EQ(shown.pixel(x, 50), black) << x;
    EXPECT_EQ(shown.pixel(110, 50), Face());
    EXPECT_EQ(shown.pixel(99, 50), Face());
    for (int y = 53; y <= 60; ++y)
        EXPECT_EQ(shown.pixel(120, y), black) << y;
    EXPECT_EQ(shown.pixel(120, 52), Face());
    for (int x = 141; x <= 150; ++x)
        EXPECT_EQ(shown.pixel(x, 70), black) << x;
    EXPECT_EQ(shown.pixel(140, 70), Face());
    for (int k = 0; k < 5; ++k)
        EXPECT_EQ(shown.pixel(170 + k, 40 + k), black) << k;
    EXPECT_EQ(shown.pixel(175, 45), Face());
}

TEST_F(Platform, TextOutWithClearBrushKeepsTheBackground)
{
    TTestForm* form = Make();
    ShowExposed(form);
    TCanvas* canvas = form->Canvas();
    canvas->Brush.Style = bsClear;
    canvas->TextOut(12, 50, "+1.50");
    const QImage shown = Shown(form);
    QRect ink;
    bool onlyInkOrFace = true;
    for (int y = 45; y < 75; ++y)
        for (int x = 5; x < 60; ++x) {
            const QRgb p = shown.pixel(x, y);
            if (p != Face()) {
                ink |= QRect(x, y, 1, 1);
                onlyInkOrFace = onlyInkOrFace && qGray(p) < qGray(Face());
            }
        }
    ASSERT_TRUE(ink.isValid());
    EXPECT_TRUE(onlyInkOrFace);  // no filled cell, only darker glyph pixels
    EXPECT_GE(ink.left(), 12);
    EXPECT_GE(ink.top(), 50);
    EXPECT_LE(ink.bottom(), 50 + 13);
    EXPECT_GT(ink.width(), 15);
}

// The ink box that TextInkBounds predicts holds every pixel TextOut draws, and
// is at most a pixel larger on each side (rounded-out glyph edges that cover
// too little of a pixel to show).
TEST_F(Platform, TextInkBoundsHoldWhatTextOutDraws)
{
    TTestForm* form = Make();
    ShowExposed(form);
    TCanvas* canvas = form->Canvas();
    canvas->Brush.Style = bsClear;
    const struct {
        const char* face;
        int height;
        const char* text;
        int x, y;
    } cases[] = {
        {"DejaVu Sans", -11, "+1.50", 5, 45},
        {"DejaVu Sans", -11, "-0.25", 105, 45},
        {"Liberation Sans", -11, "0.00", 5, 75},
        {"Liberation Sans", -16, "g-0.5", 105, 70},
    };
    for (const auto& c : cases) {
        canvas->Font.SetName(c.face);
        canvas->Font.SetHeight(c.height);
        canvas->TextOut(c.x, c.y, c.text);
    }
    const QImage shown = Shown(form);
    for (const auto& c : cases) {
        canvas->Font.SetName(c.face);
        canvas->Font.SetHeight(c.height);
        const TRect bounds = canvas->TextInkBounds(c.text);
        QRect ink;
        for (int y = c.y - 5; y < c.y + 25 && y < shown.height(); ++y)
            for (int x = c.x - 5; x < c.x + 90; ++x)
                if (shown.pixel(x, y) != Face())
                    ink |= QRect(x, y, 1, 1);
        ASSERT_TRUE(ink.isValid()) << c.text;
        const QRect predicted(QPoint(c.x + bounds.Left, c.y + bounds.Top),
                              QPoint(c.x + bounds.Right - 1, c.y + bounds.Bottom - 1));
        EXPECT_TRUE(predicted.contains(ink)) << c.face << " " << c.text;
        EXPECT_LE(ink.left() - predicted.left(), 1) << c.face << " " << c.text;
        EXPECT_LE(predicted.right() - ink.right(), 1) << c.face << " " << c.text;
        EXPECT_LE(ink.top() - predicted.top(), 1) << c.face << " " << c.text;
        EXPECT_LE(predicted.bottom() - ink.bottom(), 1) << c.face << " " << c.text;
    }
    const TRect none = canvas->TextInkBounds(" ");
    EXPECT_EQ(none.Right - none.Left, 0);
}

// The face text is drawn in: the font's own where the machine has it (the
// test's dependencies install these two), a stand-in otherwise.
TEST_F(Platform, TextFaceNamesTheFaceActuallyUsed)
{
    TTestForm* form = Make();
    TCanvas* canvas = form->Canvas();
    for (const char* installed : {"DejaVu Sans", "Liberation Sans"}) {
        canvas->Font.SetName(installed);
        EXPECT_EQ(canvas->TextFace(), installed);
    }
    canvas->Font.SetName("No Such Face Anywhere");
    EXPECT_NE(canvas->TextFace(), "No Such Face Anywhere");
    EXPECT_FALSE(canvas->TextFace().empty());
}

// What the form's canvas drew stays through our own repaints and goes when
// the window system has the window repainted (here: shown again).
TEST_F(Platform, CanvasDrawingGoesWhenTheWindowIsExposedAgain)
{
    TTestForm* form = Make();
    ShowExposed(form);
    form->Canvas()->MoveTo(5, 80);
    form->Canvas()->LineTo(5, 95);
    vcl_testing::WidgetOf(*form)->update();
    form->Invalidate();
    form->Update();
    test_support::DeliverPendingEvents();  // our repaints are done
    EXPECT_EQ(Shown(form).pixel(5, 85), qRgb(0, 0, 0));

    vcl_testing::WidgetOf(*form)->hide();
    ASSERT_TRUE(WaitFor("the hidden window is off the screen",
                        [&] { return !vcl_testing::WidgetOf(*form)->windowHandle()->isExposed(); }));
    form->Show();
    ASSERT_TRUE(test_support::WaitExposed(vcl_testing::WidgetOf(*form)));
    EXPECT_TRUE(WaitFor("the window system's repaint took the canvas drawing away",
                        [&] { return Shown(form).pixel(5, 85) == Face(); }));
}

// What each expose takes of a window's canvas drawing, step by step, where the
// window system loses covered pixels (X11) and where a compositor keeps them
// (Wayland).
TEST(ExposeTrackerTest, LostPartsFollowTheWindowSystem)
{
    using vcl_testing::CoveredPixels;
    const QSize size(100, 50);
    const QRegion whole(0, 0, 100, 50);
    const QRegion corner(0, 0, 20, 30);
    const QRegion none;
    struct Step {
        bool hide;  // the window was hidden; the other fields do not count
        bool exposed;
        QSize size;
        double ratio;
        QRegion region;
        QRegion lost;
    };
    const Step hide{true, false, size, 1.0, none, none};
    const Step first{false, true, size, 1.0, whole, whole};
    const Step focus{false, true, size, 1.0, whole, none};  // Wayland: an expose on a state change
    const Step unexposed{false, false, size, 1.0, none, none};
    const struct {
        const char* name;
        CoveredPixels pixels;
        std::vector<Step> steps;
    } cases[] = {
        {"X11: first expose", CoveredPixels::Lost, {{false, true, size, 1.0, corner, whole}}},
        {"X11: uncovered corner", CoveredPixels::Lost, {first, {false, true, size, 1.0, corner, corner}}},
        {"X11: region clipped to the window",
         CoveredPixels::Lost,
         {first, {false, true, size, 1.0, QRegion(90, -10, 30, 20), QRegion(90, 0, 10, 10)}}},
        {"X11: unmapped (minimised) and mapped again",
         CoveredPixels::Lost,
         {first, unexposed, {false, true, size, 1.0, corner, whole}}},
        {"X11: hidden and shown again", CoveredPixels::Lost, {first, hide, unexposed, first}},
        {"Wayland: first expose", CoveredPixels::Kept, {first}},
        {"Wayland: focus changes", CoveredPixels::Kept, {first, focus, focus}},
        {"Wayland: a late frame callback", CoveredPixels::Kept, {first, unexposed, focus}},
        {"Wayland: hidden and shown again", CoveredPixels::Kept, {first, hide, unexposed, first, focus}},
        {"Wayland: resized",
         CoveredPixels::Kept,
         {first, {false, true, QSize(120, 50), 1.0, whole, QRegion(0, 0, 120, 50)}}},
        {"Wayland: moved to a screen of another scale",
         CoveredPixels::Kept,
         {first, {false, true, size, 2.0, whole, whole}, {false, true, size, 2.0, whole, none}}},
    };
    for (const auto& c : cases) {
        vcl_testing::ExposeTracker tracker(c.pixels);
        for (std::size_t i = 0; i < c.steps.size(); ++i) {
            const Step& step = c.steps[i];
            if (step.hide) {
                tracker.Hidden();
                continue;
            }
            EXPECT_EQ(tracker.Lost(step.exposed, step.size, step.ratio, step.region), step.lost)
                << c.name << ", step " << i;
        }
    }
}

// Drawing on the image control asks for a repaint and paints nothing itself;
// repaints asked for by drawing are paced, so a picture drawn again and again
// with the message pump between (as the sweep loop does) is painted fewer times
// than it is drawn. Update() paints at once. (Paints per second are a figure of
// bench/sweep.)
TEST_F(Platform, RepeatedDrawsArePaintedFewerTimesThanDrawnAndUpdatePaintsAtOnce)
{
    TTestForm* form = Make();
    ShowExposed(form);
    TXImage3 source(nullptr, 1);
    source.Pal[4 * 9 + 0] = 255;
    source.AssignPalette(0);
    source.ResizeBmp(0, 40, 30);
    test_support::DeliverPendingEvents();  // the paints of showing the window are done
    const test_support::PaintCounter counter(vcl_testing::WidgetOf(*form->Image));

    form->Image->Canvas()->Draw(0, 0, source.Bmp[0].get());
    EXPECT_EQ(counter.count(), 0) << "a draw painted at once";
    ASSERT_TRUE(
        WaitFor("a paint through the message loop after a draw", [&] { return counter.count() > 0; }));

    const long beforeDraws = counter.count();
    constexpr int kDraws = 2000;
    for (int i = 0; i < kDraws; ++i) {
        source.Rows[0].data()[0][0] = static_cast<std::uint8_t>(i % 2 ? 9 : 0);
        form->Image->Canvas()->Draw(0, 0, source.Bmp[0].get());
        Application->ProcessMessages();
    }
    EXPECT_LT(counter.count() - beforeDraws, kDraws);

    // The last picture drawn is the one shown after Update().
    source.Rows[0].data()[0][0] = 9;
    form->Image->Canvas()->Draw(0, 0, source.Bmp[0].get());
    const long before = counter.count();
    form->Image->Update();
    EXPECT_EQ(counter.count(), before + 1);
    EXPECT_EQ(vcl_testing::WidgetOf(*form->Image)->grab().toImage().pixel(0, 29), qRgb(255, 0, 0));
}

TEST_F(Platform, DrawnPictureAppearsThroughTheMessageLoop)
{
    TTestForm* form = Make();
    ShowExposed(form);
    TXImage3 source(nullptr, 1);
    source.Pal[4 * 1 + 2] = 200;
    source.AssignPalette(0);
    source.ResizeBmp(0, 40, 30);
    source.Rows[0].data()[29][39] = 1;
    form->Image->Canvas()->Draw(0, 0, source.Bmp[0].get());
    // Compare what reaches the screen's backing store, not a fresh render.
    EXPECT_TRUE(WaitFor("the drawn pixel reaches the screen", [&] {
        const QImage screen = vcl_testing::WidgetOf(*form)
                                  ->screen()
                                  ->grabWindow(vcl_testing::WidgetOf(*form)->winId())
                                  .toImage();
        return screen.pixel(10 + 39, 10) == qRgb(0, 0, 200);
    }));
}

TEST_F(Platform, ExceptionInAHandlerIsShownAndTheProgramGoesOn)
{
    TTestForm* form = Make();
    ShowExposed(form);
    QString message;
    auto done = WhenModal<QMessageBox>([&](QMessageBox* box) {
        message = box->text();
        QTest::keyClick(box, Qt::Key_Return);
    });
    QTest::mouseClick(vcl_testing::WidgetOf(*form->Button), Qt::LeftButton);
    EXPECT_TRUE(WaitFor("the first click's exception is shown and answered",
                        [&] { return *done && form->clicks == 1; }));
    EXPECT_EQ(message, "First click failed.");
    QTest::mouseClick(vcl_testing::WidgetOf(*form->Button), Qt::LeftButton);
    EXPECT_TRUE(WaitFor("the second click is handled", [&] { return form->clicks == 2; }));
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

// The main window's start-up did not complete: shown, and the program ends
// rather than run a window that is not ready.
TEST_F(Platform, ExceptionInMainFormsOnCreateIsShownAndEndsTheProgram)
{
    TTestForm::throwOnCreate = true;
    QString message;
    auto done = WhenModal<QMessageBox>([&](QMessageBox* box) {
        message = box->text();
        QTest::keyClick(box, Qt::Key_Escape);
    });
    TTestForm* form = Make();
    TTestForm::throwOnCreate = false;
    EXPECT_TRUE(*done);
    EXPECT_EQ(message, "Creation failed.");
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(Application->MainForm(), form);
    EXPECT_FALSE(form->created);
    EXPECT_TRUE(Application->Terminated());
    Application->Run();  // returns at once
    EXPECT_FALSE(vcl_testing::WidgetOf(*form)->isVisible());
}

// A description naming something the form does not have is refused.
class TBadForm : public TForm {
public:
    explicit TBadForm(TComponent* owner) : TForm(owner)
    {
        static constexpr std::array<TControlDescription, 1> controls{{
            {"Missing", "TButton", 0, 0, 10, 10, "", 0, ""},
        }};
        static constexpr TFormDescription description{
            "Bad",     100,
            100,       0,
            0,         poDesigned,
            bsSingle,  biSystemMenu,
            clBtnFace, {"MS Sans Serif", -11, DEFAULT_CHARSET, clWindowText},
            96,        13,
            false,     "",
            "",        controls,
        };
        InitComponent(description, {}, {});
    }
};

TEST_F(Platform, UnknownFieldInADescriptionThrowsReadError)
{
    TBadForm* form = nullptr;
    EXPECT_THROW(Application->CreateForm(form), EReadError);
}

// OnPaint runs from the message loop, not inside the paint, and once for any
// number of paints before it ran.
TEST_F(Platform, OnPaintRunsAfterThePaintsOnceForAllOfThem)
{
    TTestForm* form = Make();
    ShowExposed(form);
    test_support::DeliverPendingEvents();
    int notices = 0;
    form->Image->OnPaint = [&](TObject* sender) {
        EXPECT_EQ(sender, form->Image);
        ++notices;
    };
    const test_support::PaintCounter paints(vcl_testing::WidgetOf(*form->Image));
    for (int k = 0; k < 3; ++k)
        form->Image->Update();
    EXPECT_EQ(paints.count(), 3);
    EXPECT_EQ(notices, 0) << "OnPaint ran inside a paint";
    test_support::DeliverPendingEvents();
    EXPECT_EQ(notices, 1);
    form->Image->Update();
    test_support::DeliverPendingEvents();
    EXPECT_EQ(notices, 2);
}

// RequestRepaint, asked for over and over with the message pump between, paints
// fewer times than it is asked, as drawing does; and it does paint.
TEST_F(Platform, RequestedRepaintsArePacedAndHappen)
{
    TTestForm* form = Make();
    ShowExposed(form);
    test_support::DeliverPendingEvents();
    const test_support::PaintCounter paints(vcl_testing::WidgetOf(*form->Image));
    form->Image->RequestRepaint();
    EXPECT_EQ(paints.count(), 0) << "painted at once";
    ASSERT_TRUE(WaitFor("a paint after the request", [&] { return paints.count() > 0; }));
    const long before = paints.count();
    constexpr int kRequests = 2000;
    for (int k = 0; k < kRequests; ++k) {
        form->Image->RequestRepaint();
        Application->ProcessMessages();
    }
    EXPECT_LT(paints.count() - before, kRequests / 2);
}

// The window system's pointer entering, moving over and leaving the image:
// control pixels from its top-left corner, then the leave.
TEST_F(Platform, PointerOverTheImageReachesItsHandlers)
{
    TTestForm* form = Make();
    ShowExposed(form);
    QWidget* image = vcl_testing::WidgetOf(*form->Image);
    QCursor::setPos(vcl_testing::WidgetOf(*form)->mapToGlobal(QPoint(-20, -20)));
    test_support::DeliverPendingEvents();
    std::optional<std::pair<int, int>> at;
    int leaves = 0;
    form->Image->OnMouseMove = [&](TObject* sender, int x, int y) {
        EXPECT_EQ(sender, form->Image);
        at = std::make_pair(x, y);
    };
    form->Image->OnMouseLeave = [&](TObject*) { ++leaves; };
    for (const std::pair<int, int>& point : {std::pair{5, 7}, std::pair{0, 0}, std::pair{39, 29}}) {
        QCursor::setPos(image->mapToGlobal(QPoint(point.first, point.second)));
        EXPECT_TRUE(WaitFor("the pointer at (" + std::to_string(point.first) + ", " +
                                std::to_string(point.second) + ")",
                            [&] { return at == point; }));
    }
    EXPECT_EQ(leaves, 0);
    QCursor::setPos(image->mapToGlobal(QPoint(45, 12)));  // over the form, right of the image
    EXPECT_TRUE(WaitFor("the pointer left the image", [&] { return leaves == 1; }));
    EXPECT_EQ(at, std::make_pair(39, 29)) << "a move reported outside the image";
}

// A context menu opened from code opens where asked, as a right click there
// would open it; a control without a menu opens none.
TEST_F(Platform, PopupContextMenuOpensTheControlsMenuAtThePointGiven)
{
    TTestForm* form = Make();
    ShowExposed(form);
    ASSERT_TRUE(test_support::Activate(vcl_testing::WidgetOf(*form)));
    PopupContextMenu(*form->Image, 20, 15);
    test_support::DeliverPendingEvents();
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr) << "a menu opened for a control without one";

    auto* menu = form->CreateOwned<TPopupMenu>();
    menu->Items()->Add("First");
    SetPopupMenu(*form->Image, menu);
    PopupContextMenu(*form->Image, 20, 15);
    QMenu* open = nullptr;
    ASSERT_TRUE(WaitFor("the menu is open", [&] {
        open = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        return open && open->isVisible();
    }));
    EXPECT_EQ(open->pos(), vcl_testing::WidgetOf(*form->Image)->mapToGlobal(QPoint(20, 15)));
    ASSERT_EQ(open->actions().size(), 1);
    EXPECT_EQ(open->actions()[0]->text(), QStringLiteral("First"));
    open->close();
}

// A hidden control is not drawn, and what it covered is the window's again; a
// label's text reaches as far as TextWidth says.
TEST_F(Platform, HiddenControlsAreNotDrawnAndALabelsTextEndsAtItsWidth)
{
    TTestForm* form = Make();
    ShowExposed(form);
    auto* label = form->CreateOwned<TLabel>();
    label->SetParent(form);
    label->SetBounds(10, 60, 180, 20);
    EXPECT_EQ(label->TextWidth(), 0);
    label->SetCaption("Wide enough text");
    EXPECT_TRUE(label->Visible());
    const auto inkColumns = [&](const QImage& shown) {
        int left = -1, right = -1;
        for (int y = 60; y < 80; ++y)
            for (int x = 0; x < 200; ++x)
                if (shown.pixel(x, y) != Face()) {
                    left = left < 0 ? x : std::min(left, x);
                    right = std::max(right, x);
                }
        return std::make_pair(left, right);
    };
    const auto [left, right] = inkColumns(Shown(form));
    EXPECT_GE(left, 10);
    EXPECT_LE(right, 10 + label->TextWidth());
    EXPECT_GT(right, 10 + label->TextWidth() - 8) << "the text ends well before its width";

    label->SetVisible(false);
    EXPECT_FALSE(label->Visible());
    EXPECT_EQ(inkColumns(Shown(form)), std::make_pair(-1, -1));
    form->Image->SetVisible(false);
    EXPECT_FALSE(vcl_testing::WidgetOf(*form->Image)->isVisible());
}

// An accessible name stands before a caption; a description is reported as given.
TEST_F(Platform, AccessibleNamesAndDescriptionsAreWhatAssistiveTechnologyReads)
{
    TTestForm* form = Make();
    ShowExposed(form);
    QAccessibleInterface* button =
        QAccessible::queryAccessibleInterface(vcl_testing::WidgetOf(*form->Button));
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->text(QAccessible::Name), QStringLiteral("Go"));
    form->Button->SetAccessibleName("Go on");
    form->Button->SetAccessibleDescription("Goes on \u00d7 2");
    EXPECT_EQ(button->text(QAccessible::Name), QStringLiteral("Go on"));
    EXPECT_EQ(button->text(QAccessible::Description), QStringLiteral("Goes on \u00d7 2"));
    form->Image->SetAccessibleName("A picture");
    EXPECT_EQ(
        QAccessible::queryAccessibleInterface(vcl_testing::WidgetOf(*form->Image))->text(QAccessible::Name),
        QStringLiteral("A picture"));
}

}  // namespace
