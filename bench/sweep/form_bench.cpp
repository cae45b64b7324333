/*
 * Opens the program's real main window and measures it from inside the same process, driving it
 * with simulated mouse clicks. Both measurements first build a ShownForm and give back figures
 * with ran still false when no window came up. RunFormForSeconds blocks in the click on Button1
 * while a timer, served by the running sweep loop, takes the readings and clicks Button2.
 * DrawPictureForSeconds runs a loop of its own without sweeps. Form1, SweepRate and SweepCount are
 * globals shared with the program, so only one measurement can run at a time.
 */
#include "bench/sweep/form_bench.h"

#include <QApplication>
#include <QCursor>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <cstdint>
#include <ctime>

#include "app/window/form1.h"
#include "app/window/pointer_readout.h"
#include "app/window/sweep_loop.h"
#include "app/pace/sweep_rate.h"
#include "platform/testing.h"
#include "support/file_dialog.h"
#include "support/paint_counter.h"

namespace {

double CpuSeconds(clockid_t clock)
{
    timespec ts{};
    clock_gettime(clock, &ts);
    return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

double ThreadCpuSeconds()
{
    return CpuSeconds(CLOCK_THREAD_CPUTIME_ID);
}

// Sums all threads of the process; what it shows beyond ThreadCpuSeconds is the work of the other
// threads.
double ProcessCpuSeconds()
{
    return CpuSeconds(CLOCK_PROCESS_CPUTIME_ID);
}

// Looks only at whether a display is named, not whether it answers. It is asked before the
// application is initialized, because Qt ends the process when it cannot reach a display.
bool HasDisplay()
{
    return !qEnvironmentVariableIsEmpty("DISPLAY") || !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY");
}

// The program's window for one measurement: an application, the main window
// started with its palette dialog cancelled, and shown. The window goes with
// the application object.
class ShownForm {
public:
    ShownForm()
    {
        if (!HasDisplay())
            return;
        application_.Initialize();
        // The palette dialog comes up during start-up: cancel it once it shows.
        const auto cancelled = test_support::WhenModal<QFileDialog>(test_support::Cancel);
        // The canceller above must be in place before this call, as the dialog comes up during it.
        // If no dialog was cancelled, the start did not go as expected and the form counts as not
        // shown.
        Application->CreateForm(Form1);
        if (!*cancelled)
            return;
        Form1->Show();
        shown_ = QTest::qWaitForWindowExposed(vcl_testing::WidgetOf(*Form1), 30000);
    }
    // Runs before the members are destroyed, so the global is already null when the application
    // takes the window away.
    ~ShownForm() { Form1 = nullptr; }
    ShownForm(const ShownForm&) = delete;
    ShownForm& operator=(const ShownForm&) = delete;

    // False without a display, or when the window did not come on the screen.
    bool Shown() const { return shown_; }

private:
    TApplication application_;
    bool shown_ = false;
};

}  // namespace

FormRunFigures RunFormForSeconds(double seconds, int sweepRate, Pointer pointer)
{
    FormRunFigures figures;
    const ShownForm form;
    if (!form.Shown())
        return figures;

    // The row of the settled signal, 1.0: bright, and changing while sweeps run.
    QWidget* picture = vcl_testing::WidgetOf(*Form1->xmg);
    const bool over = pointer == Pointer::OverPicture;
    QCursor::setPos(over ? picture->mapToGlobal(QPoint(550, 99))
                         : vcl_testing::WidgetOf(*Form1)->mapToGlobal(QPoint(-20, -20)));
    QElapsedTimer settle;
    settle.start();
    // The move reaches the program as events, so they are pumped until the readout agrees with the
    // request, for at most 10 s. Otherwise there are no figures.
    while (PointerOnPicture().has_value() != over && settle.elapsed() < 10000)
        QApplication::processEvents(QEventLoop::AllEvents, 10);
    if (PointerOnPicture().has_value() != over)
        return figures;

    // Created after the pointer has settled, so the paints of that wait are not counted.
    const test_support::PaintCounter paints(vcl_testing::WidgetOf(*Form1->xmg));
    QElapsedTimer wall;
    double cpuStart = 0;
    double processCpuStart = 0;
    SweepRate = sweepRate;
    // Armed before the click on Button1, which does not return until the run is over. The callback
    // can fire only once events are pumped inside that click, so the start values below are set by
    // then. It reads everything before clicking Stop.
    QTimer::singleShot(static_cast<int>(seconds * 1000), [&] {
        figures.wallSeconds = static_cast<double>(wall.nsecsElapsed()) * 1e-9;
        figures.cpuSeconds = ThreadCpuSeconds() - cpuStart;
        figures.processCpuSeconds = ProcessCpuSeconds() - processCpuStart;
        figures.sweeps = SweepCount;
        figures.frames = paints.count();
        QTest::mouseClick(vcl_testing::WidgetOf(*Form1->Button2), Qt::LeftButton);
    });
    wall.start();
    cpuStart = ThreadCpuSeconds();
    processCpuStart = ProcessCpuSeconds();
    QTest::mouseClick(vcl_testing::WidgetOf(*Form1->Button1),
                      Qt::LeftButton);  // returns once Stop has ended Run
    figures.ran = true;
    // Back to unlimited, so that a later measurement does not inherit this rate.
    SweepRate = 0;
    return figures;
}

DrawPaceFigures DrawPictureForSeconds(double seconds)
{
    DrawPaceFigures figures;
    const ShownForm form;
    if (!form.Shown())
        return figures;
    TXImage3& image = *Form1->xmg;
    const test_support::PaintCounter paints(vcl_testing::WidgetOf(image));
    QElapsedTimer wall;
    wall.start();
    const auto span = static_cast<qint64>(seconds * 1e9);
    long draws = 0;
    while (wall.nsecsElapsed() < span) {
        // The pixel alternates between 0 and 1.
        image.Rows[0].data()[0][0] = static_cast<std::uint8_t>(draws & 1);  // a new picture each time
        image.Canvas()->Draw(0, 0, image.Bmp[0].get());
        Application->ProcessMessages();
        ++draws;
    }
    // The time is checked only between draws, so the loop can overrun the span; rates need this
    // measured time.
    figures.wallSeconds = static_cast<double>(wall.nsecsElapsed()) * 1e-9;
    figures.paints = paints.count();
    figures.draws = draws;
    figures.ran = true;
    return figures;
}
