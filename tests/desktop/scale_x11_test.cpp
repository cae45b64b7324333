// The real program on an X server of the test's own, without a window manager
// or compositor: the labels of the scale clear of the ticks, and what the
// window system's repaints take of the scale. The window system is driven the
// way another program and a window manager drive it: a second window covers part
// of ours and is moved away; minimising and restoring unmap and map ours.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFile>
#include <QImage>
#include <QRect>
#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

#include "desktop_session.h"
#include "scale_view.h"
#include "support/poll.h"
#include "support/x11_client.h"

namespace {

using namespace desktop_test;

constexpr std::uint32_t kReturn = 0xff0d;
constexpr std::uint32_t kSpace = 0x0020;
constexpr int kClientWidth = 688;
constexpr int kClientHeight = 496;

// The program started in a folder whose vpdp.pal it accepts in the dialog, with
// Run pressed: sweeps are running and the scale is drawn.
class ScaleOnX11 : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(server_.Ready()) << "Xvfb did not start";
        ASSERT_TRUE(palettes_.Ready());
        x_ = std::make_unique<X11Client>(server_.Display().toStdString());
        ASSERT_TRUE(x_->Connected());
        QProcessEnvironment environment = server_.Environment();
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        program_ = std::make_unique<Child>(QStringLiteral(VARNELLO_EXECUTABLE), Arguments(), environment,
                                           palettes_.Path());
        ASSERT_TRUE(program_->Started());
        const std::int64_t pid = program_->Process().processId();

        if (Arguments().contains(QStringLiteral("--palette"))) {
            window_ = x_->WaitForWindow(pid, "Varnello", test_support::kPatience);
        } else {
            const std::uint32_t dialog = x_->WaitForWindow(pid, "Open Palette File", test_support::kPatience);
            ASSERT_NE(dialog, 0u) << "no palette dialog";
            // Return reaches the dialog once it handles input; press it again while
            // the main window has not come.
            for (int attempt = 0; attempt < 20 && window_ == 0; ++attempt) {
                x_->PressKey(dialog, kReturn);
                window_ = x_->WaitForWindow(pid, "Varnello", std::chrono::milliseconds(1500));
            }
        }
        ASSERT_NE(window_, 0u) << "no main window";
        // Painted: the picture shows palette entry 0 (nothing drawn yet).
        ASSERT_TRUE(PollUntil([&] { return Shown().pixel(60, 40) == DistinctColour(0); },
                              std::chrono::milliseconds(30000), kDesktopPollStep));
        x_->PressKey(window_, kSpace);  // Run has the focus when the window opens
        ASSERT_TRUE(PollUntil([&] { return MissingTickPixel(Shown()).empty(); },
                              std::chrono::milliseconds(30000), kDesktopPollStep))
            << "no scale after Run: " << MissingTickPixel(Shown());
    }

    // The program's arguments; with --palette there is no dialog.
    virtual QStringList Arguments() const { return {}; }

    void TearDown() override
    {
        if (program_ && program_->Running() && window_ != 0) {
            x_->RequestClose(window_);
            program_->Process().waitForFinished(30000);
        }
        program_.reset();
    }

    // The window's client area as the screen shows it, other windows over it
    // included (read from the root window: what a window's own image holds
    // where it is covered is undefined).
    QImage Shown()
    {
        QImage image(kClientWidth, kClientHeight, QImage::Format_RGB32);
        int left = 0, top = 0;
        std::vector<std::uint32_t> pixels;
        if (x_->RootPosition(window_, left, top))
            pixels = x_->Pixels(x_->Root(), left, top, kClientWidth, kClientHeight);
        if (pixels.size() != static_cast<std::size_t>(kClientWidth) * kClientHeight) {
            image.fill(Qt::magenta);
            return image;
        }
        for (int y = 0; y < kClientHeight; ++y)
            for (int x = 0; x < kClientWidth; ++x)
                image.setPixel(x, y, 0xFF000000u | pixels[static_cast<std::size_t>(y) * kClientWidth + x]);
        return image;
    }

    OwnXServer server_;
    PaletteFolder palettes_;
    std::unique_ptr<X11Client> x_;
    std::unique_ptr<Child> program_;
    std::uint32_t window_ = 0;
};

// Each label sits with its text's top-left corner where it is placed and ends
// before column 40, where the ticks start: columns 40 to 49 hold only ticks.
TEST_F(ScaleOnX11, LabelsEndBeforeTheTicksAndStartWhereTheyArePlaced)
{
    const QImage window = Shown();
    const QRgb background = Background(window);
    for (int y = kBandTop; y <= kBandBottom; ++y) {
        if (y % 10 == 0)
            continue;  // the rows that carry a tick
        for (int x = 40; x <= 49; ++x)
            EXPECT_EQ(window.pixel(x, y), background) << "(" << x << ", " << y << ")";
    }
    for (const ScaleLabel& label : kScaleLabels) {
        // Columns 0 to 39 hold nothing but labels, 50 rows apart.
        QRect ink;
        for (int y = label.y - 20; y < label.y + kLabelCellHeight + 20; ++y)
            for (int x = 0; x < 40; ++x)
                if (window.pixel(x, y) != background)
                    ink |= QRect(x, y, 1, 1);
        ASSERT_TRUE(ink.isValid()) << label.text;
        // A sans face's digits and signs start less than a pixel into the cell.
        EXPECT_EQ(ink.left(), label.x) << label.text;
        // Digits rise to within three rows of the cell's top; nothing leaves the cell.
        EXPECT_GE(ink.top(), label.y) << label.text;
        EXPECT_LE(ink.top(), label.y + 3) << label.text;
        EXPECT_LE(ink.bottom(), label.y + kLabelCellHeight - 1) << label.text;
        EXPECT_LE(ink.right(), 39) << label.text;
    }
}

// Another program's window covers a corner of the scale (labels, ticks and
// the space left of the window) and is moved away: the window system asks for
// that part to be repainted, and only that part of the scale is gone.
TEST_F(ScaleOnX11, CoveringPartOfTheScaleErasesOnlyThatPart)
{
    const QImage before = Shown();
    const QRgb background = Background(before);
    int left = 0, top = 0;
    ASSERT_TRUE(x_->RootPosition(window_, left, top));
    // Window columns -20 to 44 (minor ticks cut after their first column),
    // rows 120 to 259 (three labels, part of two).
    const QRect covered(-20, 120, 65, 140);
    constexpr std::uint32_t kCoverColour = 0xFF00FF;
    const std::uint32_t cover = x_->CreateWindow(left + covered.x(), top + covered.y(), covered.width(),
                                                 covered.height(), kCoverColour);
    ASSERT_TRUE(PollUntil(
        [&] {
            const QImage shown = Shown();
            return shown.pixel(0, covered.y()) == (0xFF000000u | kCoverColour) &&
                   shown.pixel(covered.right(), covered.bottom()) == (0xFF000000u | kCoverColour);
        },
        std::chrono::milliseconds(10000), kDesktopPollStep));
    x_->MoveWindow(cover, 0, 0);  // clear of our window, which the server centred
    const QRect inside = covered.intersected(QRect(0, 0, kClientWidth, kClientHeight));
    const auto coveredPartRepainted = [&](const QImage& shown) {
        for (int y = inside.top(); y <= inside.bottom(); ++y)
            for (int x = inside.left(); x <= inside.right(); ++x)
                if (shown.pixel(x, y) != background)
                    return false;
        return true;
    };
    QImage after;
    ASSERT_TRUE(PollUntil(
        [&] {
            after = Shown();
            return coveredPartRepainted(after);
        },
        std::chrono::milliseconds(10000), kDesktopPollStep))
        << "the covered part was not repainted with the background";
    for (int y = kBandTop; y <= kBandBottom; ++y)
        for (int x = 0; x <= kBandRight; ++x)
            if (!inside.contains(x, y)) {
                ASSERT_EQ(after.pixel(x, y), before.pixel(x, y)) << "scale pixel (" << x << ", " << y << ")";
            }
    // The part that went away held labels and ticks.
    int drawnBefore = 0;
    for (int y = inside.top(); y <= inside.bottom(); ++y)
        for (int x = inside.left(); x <= inside.right(); ++x)
            drawnBefore += before.pixel(x, y) != background;
    EXPECT_GT(drawnBefore, 100);
}

// Minimised and restored (a window manager unmaps the window and maps it
// again), the window is repainted whole: the scale is gone, the picture back.
TEST_F(ScaleOnX11, MinimiseAndRestoreEraseTheWholeScale)
{
    x_->UnmapWindow(window_);
    ASSERT_TRUE(PollUntil([&] { return !x_->Viewable(window_); }, std::chrono::milliseconds(10000),
                          kDesktopPollStep));
    x_->MapWindow(window_);
    ASSERT_TRUE(
        PollUntil([&] { return x_->Viewable(window_); }, std::chrono::milliseconds(10000), kDesktopPollStep));
    ASSERT_TRUE(
        PollUntil([&] { return BandIsBlank(Shown()); }, std::chrono::milliseconds(10000), kDesktopPollStep))
        << MissingTickPixel(Shown());
    // The picture: its top-left pixel lies on the grid, in dark green.
    EXPECT_TRUE(PollUntil([&] { return Shown().pixel(60, 40) == DistinctColour(1); },
                          std::chrono::milliseconds(10000), kDesktopPollStep));
}

// The program reading a stream cut at a rising edge through +0.25 in the
// range -1.5 .. 1.5: the level's row is 233, window row 40 + 399 - 233.
class MarkerOnX11 : public ScaleOnX11 {
protected:
    static constexpr int kMarkerRow = 40 + 399 - 233;

    void SetUp() override
    {
        ASSERT_TRUE(palettes_.Ready());
        QFile stream(palettes_.Path() + QStringLiteral("/stream.csv"));
        ASSERT_TRUE(stream.open(QIODevice::WriteOnly));
        for (int i = 0; i < 20000; ++i)
            stream.write(QByteArray::number(std::sin(i * 0.05), 'f', 5) + '\n');
        stream.close();
        ScaleOnX11::SetUp();
    }

    QStringList Arguments() const override
    {
        return {QStringLiteral("--palette"),  QStringLiteral("vpdp.pal"),    QStringLiteral("--input"),
                QStringLiteral("stream.csv"), QStringLiteral("--samples"),   QStringLiteral("300"),
                QStringLiteral("--trigger"),  QStringLiteral("rising:0.25"), QStringLiteral("--range"),
                QStringLiteral("-1.5:1.5")};
    }
};

// The level's marker in the margin right of the picture is part of what the
// window paints: covered by another window and uncovered, it is there again,
// pixel for pixel (the scale beside the picture is not; see above).
TEST_F(MarkerOnX11, CoveringTheMarkerLeavesItAsItWas)
{
    const QImage before = Shown();
    const QRgb background = Background(before);
    const QRect margin(661, kMarkerRow - 20, kClientWidth - 661, 41);
    int ink = 0;
    for (int y = margin.top(); y <= margin.bottom(); ++y)
        for (int x = margin.left(); x <= margin.right(); ++x)
            ink += before.pixel(x, y) != background;
    ASSERT_GT(ink, 3) << "no marker right of the picture at the level's row";

    int left = 0, top = 0;
    ASSERT_TRUE(x_->RootPosition(window_, left, top));
    constexpr std::uint32_t kCoverColour = 0xFF00FF;
    const std::uint32_t cover = x_->CreateWindow(left + 640, top + kMarkerRow - 60, 100, 120, kCoverColour);
    ASSERT_TRUE(PollUntil([&] { return Shown().pixel(670, kMarkerRow) == (0xFF000000u | kCoverColour); },
                          std::chrono::milliseconds(10000), kDesktopPollStep));
    x_->MoveWindow(cover, 0, 0);
    const auto marginAsBefore = [&](const QImage& shown) {
        for (int y = margin.top(); y <= margin.bottom(); ++y)
            for (int x = margin.left(); x <= margin.right(); ++x)
                if (shown.pixel(x, y) != before.pixel(x, y))
                    return false;
        return true;
    };
    EXPECT_TRUE(PollUntil([&] { return marginAsBefore(Shown()); }, std::chrono::milliseconds(10000),
                          kDesktopPollStep))
        << "the marker did not come back when the window was uncovered";
}

}  // namespace

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    QCoreApplication application(argc, argv);  // QProcess's home
    return RUN_ALL_TESTS();
}
