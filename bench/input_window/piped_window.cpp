/*
 * Drives the program's real window inside this process and measures how it copes with sweeps on a
 * pipe. The constructor sets the globals that start-up reads, then shows the form; Feed and Silent
 * each install a new pipe through NewInput before clicking Run, while RedrawOnly paints without
 * the sweep loop. The click on Run returns only when the loop has ended, so timers armed
 * beforehand take readings and click Stop from inside it. If the window was not shown, the
 * measurements return with ran still false.
 */
#include "bench/input_window/piped_window.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include <algorithm>
#include <ctime>
#include <fcntl.h>
#include <iostream>
#include <limits>
#include <unistd.h>
#include <vector>

#include "app/files/palette_option.h"
#include "app/input/input_file.h"
#include "app/input/live_input.h"
#include "app/window/form1.h"
#include "app/window/stop_flag.h"
#include "app/window/sweep_loop.h"
#include "app/window/window_input.h"
#include "ximage3/ximage3.h"
#include "platform/testing.h"
#include "support/paint_counter.h"

namespace {

double CpuSeconds(clockid_t clock)
{
    timespec ts{};
    clock_gettime(clock, &ts);
    return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

bool HasDisplay()
{
    return !qEnvironmentVariableIsEmpty("DISPLAY") || !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY");
}

void ClickRun()
{
    QTest::mouseClick(vcl_testing::WidgetOf(*Form1->Button1), Qt::LeftButton);
}

void ClickStop()
{
    QTest::mouseClick(vcl_testing::WidgetOf(*Form1->Button2), Qt::LeftButton);
}

}  // namespace

PipedWindow::PipedWindow()
{
    // Comes before any application object exists, because Qt aborts the process when it finds no
    // display to connect to.
    if (!HasDisplay())
        return;
    folder_ = std::make_unique<QTemporaryDir>();
    if (!folder_->isValid())
        return;
    // A grey palette, named as --palette names one: start-up shows no dialog.
    const QString palette = folder_->filePath(QStringLiteral("grey.pal"));
    QFile file(palette);
    if (!file.open(QIODevice::WriteOnly))
        return;
    // Writes 1024 bytes: entry 200 is 200, 200, 200, 0. The cast to char keeps the low eight bits,
    // so levels above 127 keep their byte.
    for (int n = 0; n < 256; ++n) {
        const char entry[4] = {static_cast<char>(n), static_cast<char>(n), static_cast<char>(n), 0};
        file.write(entry, 4);
    }
    file.close();
    CommandLinePalette = FullPalettePath(palette.toStdString());
    // The entry sets the input before start-up, which then adds the note's line.
    const int writeEnd = NewInput(test_support::SweepText::F32, 600);
    // The write end is closed at once, which leaves start-up an input already at its end; Feed and
    // Silent replace it with their own.
    if (writeEnd < 0)
        return;
    ::close(writeEnd);
    application_ = std::make_unique<TApplication>();
    application_->Initialize();
    Application->CreateForm(Form1);
    Form1->Show();
    shown_ = QTest::qWaitForWindowExposed(vcl_testing::WidgetOf(*Form1), 30000);
}

PipedWindow::~PipedWindow()
{
    // The application goes first, while the form pointer and the input are still set. The others
    // are globals that outlive this object and would otherwise carry over into a later
    // PipedWindow.
    application_.reset();
    Form1 = nullptr;
    WindowInput.reset();
    CommandLinePalette.clear();
}

int PipedWindow::NewInput(test_support::SweepText format, std::size_t samples)
{
    int ends[2];
    // Close-on-exec keeps a child process from inheriting the write end; a copy left open there
    // would hold off the end of the input.
    if (::pipe2(ends, O_CLOEXEC) != 0)
        return -1;
    // The input opens the pipe by name, as it opens a FIFO named on the command line.
    auto file = std::make_unique<input::InputFile>("/proc/self/fd/" + std::to_string(ends[0]));
    ::close(ends[0]);
    // The name under /proc exists only while the read end is open, so the file was opened before
    // that end was closed. On failure the write end is closed too, and -1 leaves the caller
    // nothing to close.
    if (!file->Error().empty()) {
        ::close(ends[1]);
        return -1;
    }
    WindowInput = std::make_unique<input::LiveInput>(
        std::move(file), format == test_support::SweepText::F32 ? input::Format::F32 : input::Format::Csv,
        samples, input::kDefaultRange, std::cerr);
    return ends[1];
}

PipeFeedFigures PipedWindow::Feed(const test_support::SweepFeed& feed, double patience)
{
    PipeFeedFigures figures;
    if (!shown_)
        return figures;
    // The write end goes to the writer below, whose close after the last sweep is what ends the
    // input and with it the loop.
    const int writeEnd = NewInput(feed.format, feed.samples);
    if (writeEnd < 0)
        return figures;

    const test_support::PaintCounter paints(vcl_testing::WidgetOf(*Form1->xmg));
    // Paints counted at every whole second from the click.
    std::vector<long> atSecond;
    QTimer second;
    second.setTimerType(Qt::PreciseTimer);
    QObject::connect(&second, &QTimer::timeout, [&] { atSecond.push_back(paints.count()); });
    // A loop that has not ended long after the last sweep was due is stopped.
    const double due = feed.rate > 0 ? static_cast<double>(feed.sweeps) / feed.rate : 0;
    // For 1200 sweeps at 60 a second, due is 20 s, and a patience of 60 sets the guard to 80000
    // ms. Without a positive rate, patience alone is the limit.
    QTimer guard;
    guard.setSingleShot(true);
    QObject::connect(&guard, &QTimer::timeout, [] { ClickStop(); });

    QElapsedTimer wall;
    test_support::SweepWriter writer(writeEnd, feed);
    wall.start();
    const double cpuStart = CpuSeconds(CLOCK_THREAD_CPUTIME_ID);
    second.start(1000);
    guard.start(static_cast<int>((due + patience) * 1000));
    ClickRun();  // returns once the loop has ended
    figures.wallSeconds = static_cast<double>(wall.nsecsElapsed()) * 1e-9;
    figures.threadCpuSeconds = CpuSeconds(CLOCK_THREAD_CPUTIME_ID) - cpuStart;
    figures.frames = paints.count();
    second.stop();
    guard.stop();

    long before = 0;
    // The ticks hold running totals: 60, 118 and 180 give seconds of 60, 58 and 62 frames, so 58
    // is kept. The part-second after the last tick is left out, and a run without ticks reports 0.
    figures.fewestFramesInASecond = atSecond.empty() ? 0 : std::numeric_limits<long>::max();
    for (const long count : atSecond) {
        figures.fewestFramesInASecond = std::min(figures.fewestFramesInASecond, count - before);
        before = count;
    }
    figures.ended = WindowInput->Ended();
    figures.drawn = WindowInput->SweepsDrawn();
    figures.skipped = WindowInput->Skipped();
    // At the end of the input the writer has closed the pipe, and is done
    // (stopped, it would be stuck on a full pipe until destroyed).
    while (figures.ended && !writer.Done())
        QTest::qWait(10);
    figures.written = static_cast<std::int64_t>(writer.Written());
    figures.writerSeconds = writer.Seconds();
    figures.writerMostBehind = writer.MostBehind();
    figures.ran = true;
    return figures;
}

SilentPipeFigures PipedWindow::Silent(double seconds)
{
    SilentPipeFigures figures;
    if (!shown_)
        return figures;
    // Nothing is written to this pipe, yet its write end stays open until the loop is over:
    // closing it sooner would signal the end of the input.
    const int writeEnd = NewInput(test_support::SweepText::F32, 600);
    if (writeEnd < 0)
        return figures;

    const test_support::PaintCounter paints(vcl_testing::WidgetOf(*Form1->xmg));
    QElapsedTimer wall;
    double processStart = 0;
    double threadStart = 0;
    long framesStart = 0;
    bool runningAtStart = false;
    // Half a second for Run's own start (the scale, the first paints) to pass.
    QTimer::singleShot(500, [&] {
        runningAtStart = SweepLoopRunning();
        framesStart = paints.count();
        wall.start();
        processStart = CpuSeconds(CLOCK_PROCESS_CPUTIME_ID);
        threadStart = CpuSeconds(CLOCK_THREAD_CPUTIME_ID);
    });
    QTimer::singleShot(500 + static_cast<int>(seconds * 1000), [&] {
        figures.processCpuSeconds = CpuSeconds(CLOCK_PROCESS_CPUTIME_ID) - processStart;
        figures.threadCpuSeconds = CpuSeconds(CLOCK_THREAD_CPUTIME_ID) - threadStart;
        figures.wallSeconds = static_cast<double>(wall.nsecsElapsed()) * 1e-9;
        figures.frames = paints.count() - framesStart;
        figures.running = runningAtStart && SweepLoopRunning();
        ClickStop();
    });
    ClickRun();  // returns once Stop has ended the loop
    ::close(writeEnd);
    // wallSeconds is set only by the second callback, so ran stays false when the loop ended
    // before that reading.
    figures.ran = figures.wallSeconds > 0;
    return figures;
}

PaintPaceFigures PipedWindow::RedrawOnly(double seconds)
{
    PaintPaceFigures figures;
    if (!shown_)
        return figures;
    TXImage3& image = *Form1->xmg;
    const test_support::PaintCounter paints(vcl_testing::WidgetOf(image));
    QElapsedTimer wall;
    wall.start();
    const auto span = static_cast<qint64>(seconds * 1e9);
    long draws = 0;
    // The time is checked before each pass, so the last one may overrun the span; wallSeconds is
    // therefore read again afterwards.
    while (wall.nsecsElapsed() < span) {
        image.Rows[0].data()[0][0] = static_cast<std::uint8_t>(draws & 1);  // a new picture each time
        image.Canvas()->Draw(0, 0, image.Bmp[0].get());
        Application->ProcessMessages();
        ++draws;
    }
    figures.wallSeconds = static_cast<double>(wall.nsecsElapsed()) * 1e-9;
    figures.frames = paints.count();
    figures.ran = true;
    return figures;
}
