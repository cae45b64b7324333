/*
 * The constructor prepares a palette, a pipe and the program's global input and trigger, then
 * opens the window; an early return leaves shown_ false. Feed hands the pipe's write end to a
 * PipeFeeder and clicks Run. That click blocks while the stream is drawn, so timers firing inside
 * its event loop collect the per-second counts and stop a run that hangs. The destructor clears
 * the globals, which the whole process shares, so keep one SoundWindow at a time.
 */
#include "bench/stream_window/sound_window.h"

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
#include <iterator>
#include <limits>
#include <optional>
#include <sstream>
#include <string_view>
#include <unistd.h>
#include <utility>
#include <vector>

#include "app/files/palette_option.h"
#include "app/input/live_input.h"
#include "app/stream_sweeps/open_sweeps.h"
#include "app/window/form1.h"
#include "app/window/trigger_controls.h"
#include "app/window/window_input.h"
#include "bench/stream_window/pipe_feeder.h"
#include "platform/testing.h"
#include "support/paint_counter.h"
#include "ximage3/ximage3.h"

namespace stream_bench {

namespace {

double CpuSeconds(clockid_t clock)
{
    timespec ts{};
    clock_gettime(clock, &ts);
    return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

bool HasDisplay()
{
    // Either variable will do, X11 or Wayland. The constructor asks before it makes the
    // application, because Qt can end the process when it finds no display.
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

// The options of the window's input on the pipe read as `path`; nullopt and
// `problem` set when they are rejected.
std::optional<InputOptions> ParseInput(const std::string& path, std::string& problem)
{
    std::vector<std::string> words = {"--input", path};
    std::istringstream options(SoundWindow::kOptions);
    words.insert(words.end(), std::istream_iterator<std::string>(options),
                 std::istream_iterator<std::string>());
    const std::vector<std::string_view> arguments(words.begin(), words.end());
    const CommandLine line = ParseCommandLine(arguments);
    if (line.command != Command::Window || !line.input) {
        problem = "the options are rejected: " + line.error;
        return std::nullopt;
    }
    return line.input;
}

}  // namespace

SoundWindow::SoundWindow()
{
    if (!HasDisplay()) {
        problem_ = "no display (run under xvfb-run)";
        return;
    }
    folder_ = std::make_unique<QTemporaryDir>();
    if (!folder_->isValid())
        return;
    // A grey palette, named as --palette names one: start-up shows no dialog.
    const QString palette = folder_->filePath(QStringLiteral("grey.pal"));
    QFile file(palette);
    if (!file.open(QIODevice::WriteOnly))
        return;
    for (int n = 0; n < 256; ++n) {
        // Four bytes an entry, three equal ones and a zero: entry 128 is 80 80 80 00 in hex, and
        // the file has 1024 bytes.
        const char entry[4] = {static_cast<char>(n), static_cast<char>(n), static_cast<char>(n), 0};
        file.write(entry, 4);
    }
    file.close();
    CommandLinePalette = FullPalettePath(palette.toStdString());

    // As the entry does with --input: the input and its trigger before start-up.
    int ends[2];
    // Close-on-exec keeps both ends out of programs started from here; a write end left open in
    // one would keep the input from ending.
    if (::pipe2(ends, O_CLOEXEC) != 0) {
        problem_ = "cannot make a pipe";
        return;
    }
    const std::optional<InputOptions> input =
        ParseInput("/proc/self/fd/" + std::to_string(ends[0]), problem_);
    stream_sweeps::OpenedSweeps opened;
    // Opening the /proc path needs ends[0] still open, so that end is closed after this.
    if (input)
        opened = stream_sweeps::OpenSweeps(*input);
    ::close(ends[0]);  // the input holds its own descriptor of the pipe
    // Reached with rejected options as well as with a failed open; the parser's message is kept if
    // there is one.
    if (!opened.source) {
        ::close(ends[1]);
        if (problem_.empty())
            problem_ = opened.error;
        return;
    }
    input_ = *input;
    // From here the write end belongs to this object, until Feed passes it on or the destructor
    // closes it.
    writeEnd_ = ends[1];
    WindowTrigger = opened.cutter;
    WindowInput = std::make_unique<input::LiveInput>(std::move(opened.source), input_.range, std::cerr);

    application_ = std::make_unique<TApplication>();
    application_->Initialize();
    Application->CreateForm(Form1);
    Form1->Show();
    shown_ = QTest::qWaitForWindowExposed(vcl_testing::WidgetOf(*Form1), 30000);
    if (!shown_)
        problem_ = "the window did not come on the screen";
}

SoundWindow::~SoundWindow()
{
    if (writeEnd_ >= 0)
        ::close(writeEnd_);
    // The application goes before the trigger and the input, which its window may still use while
    // closing.
    application_.reset();
    Form1 = nullptr;
    WindowTrigger = nullptr;
    WindowInput.reset();
    CommandLinePalette.clear();
}

SoundWindowFigures SoundWindow::Feed(const SoundCardSignal& signal, double patience)
{
    SoundWindowFigures figures;
    // A second call ends here too, since the first leaves writeEnd_ at -1; ran stays false.
    if (!shown_ || writeEnd_ < 0)
        return figures;

    const test_support::PaintCounter paints(vcl_testing::WidgetOf(*Form1->xmg));
    // Paints counted at every whole second from the click.
    std::vector<long> atSecond;
    QTimer second;
    second.setTimerType(Qt::PreciseTimer);
    QObject::connect(&second, &QTimer::timeout, [&] { atSecond.push_back(paints.count()); });
    // A loop that has not ended long after the last chunk was due is stopped.
    const double due = static_cast<double>(signal.Instants()) / SoundCardSignal::kInstantsPerSecond;
    QTimer guard;
    guard.setSingleShot(true);
    QObject::connect(&guard, &QTimer::timeout, [] { ClickStop(); });

    QElapsedTimer wall;
    // Both clocks are read before the writer's thread starts, so its CPU time lies wholly inside
    // the process figure and can be subtracted below.
    const double processStart = CpuSeconds(CLOCK_PROCESS_CPUTIME_ID);
    const double threadStart = CpuSeconds(CLOCK_THREAD_CPUTIME_ID);
    // The exchange gives the descriptor away, so the destructor cannot close it a second time.
    // `signal` must outlive the writer, whose chunks are views into it.
    PipeFeeder writer(std::exchange(writeEnd_, -1), signal.Chunks(), SoundCardSignal::kChunkPeriod);
    wall.start();
    second.start(1000);
    guard.start(static_cast<int>((due + patience) * 1000));
    ClickRun();  // returns once the loop has ended
    figures.wallSeconds = static_cast<double>(wall.nsecsElapsed()) * 1e-9;
    const double processCpu = CpuSeconds(CLOCK_PROCESS_CPUTIME_ID) - processStart;
    figures.windowThreadCpuSeconds = CpuSeconds(CLOCK_THREAD_CPUTIME_ID) - threadStart;
    figures.frames = paints.count();
    second.stop();
    guard.stop();

    long before = 0;
    figures.fewestFramesInASecond = atSecond.empty() ? 0 : std::numeric_limits<long>::max();
    for (const long count : atSecond) {
        // The counts are running totals: 60, 118, 180 mean 60, 58 and 62 paints, the fewest 58. An
        // unfinished last second has no entry.
        figures.fewestFramesInASecond = std::min(figures.fewestFramesInASecond, count - before);
        before = count;
    }
    figures.ended = WindowInput->Ended();
    figures.drawn = WindowInput->SweepsDrawn();
    figures.skipped = WindowInput->Skipped();
    // At the end of the input the writer has closed the pipe and is done, its
    // CPU time all spent within the span measured.
    while (figures.ended && !writer.Done())
        QTest::qWait(10);
    // When Run was stopped early the writer may still be going and its figures must not be read
    // yet; the 0 then leaves its share in processCpuSeconds.
    figures.writerCpuSeconds = writer.Done() ? writer.CpuSeconds() : 0;
    figures.writerMostLate = writer.Done() ? writer.MostLateSeconds() : 0;
    figures.processCpuSeconds = processCpu - figures.writerCpuSeconds;
    figures.ran = true;
    return figures;
}

}  // namespace stream_bench
