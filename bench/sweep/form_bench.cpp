#include "bench/sweep/form_bench.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <ctime>

#include "app/form1.h"
#include "app/sweep_loop.h"
#include "app/sweep_rate.h"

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

double ProcessCpuSeconds()
{
    return CpuSeconds(CLOCK_PROCESS_CPUTIME_ID);
}

// Counts the paint events a widget receives.
class PaintCounter : public QObject {
public:
    long count = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            ++count;
        return false;
    }
};

}  // namespace

FormRunFigures RunFormForSeconds(double seconds, int sweepRate)
{
    FormRunFigures figures;
    if (qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"))
        return figures;

    TApplication application;
    application.Initialize();
    // The palette dialog comes up during start-up: cancel it once it shows.
    QTimer dialogCloser;
    QObject::connect(&dialogCloser, &QTimer::timeout, [] {
        if (QWidget* modal = QApplication::activeModalWidget(); modal && modal->isVisible())
            QTest::keyClick(modal, Qt::Key_Escape);
    });
    dialogCloser.start(20);
    Application->CreateForm(Form1);
    dialogCloser.stop();
    Form1->Show();
    QTest::qWait(300);

    PaintCounter paints;
    Form1->xmg->Widget()->installEventFilter(&paints);
    QElapsedTimer wall;
    double cpuStart = 0;
    double processCpuStart = 0;
    SweepRate = sweepRate;
    QTimer::singleShot(static_cast<int>(seconds * 1000), [&] {
        figures.wallSeconds = static_cast<double>(wall.nsecsElapsed()) * 1e-9;
        figures.cpuSeconds = ThreadCpuSeconds() - cpuStart;
        figures.processCpuSeconds = ProcessCpuSeconds() - processCpuStart;
        figures.sweeps = SweepCount;
        figures.frames = paints.count;
        QTest::mouseClick(Form1->Button2->Widget(), Qt::LeftButton);
    });
    wall.start();
    cpuStart = ThreadCpuSeconds();
    processCpuStart = ProcessCpuSeconds();
    QTest::mouseClick(Form1->Button1->Widget(), Qt::LeftButton);  // returns once Stop has ended Run
    Form1->xmg->Widget()->removeEventFilter(&paints);
    figures.ran = true;
    SweepRate = 0;
    Form1 = nullptr;  // destroyed with the application object
    return figures;
}
