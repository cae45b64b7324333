// The program, started the way its entry starts it, with a scenario for the close
// tests laid on top: the palette dialog is answered, Run is clicked as soon as the
// window is up, and in the "stop" scenario Stop is clicked after a given number of
// sweeps. The parent test learns what happens through the descriptor named by
// VARNELLO_REPORT_FD:
//   "W<window id>\n"  the window is shown (the id to send the close request to);
//   "R\n"             the first sweep has run;
//   "S\n"             Stop is about to be clicked.
// The parent closes the window at a random moment; the program must then end on
// its own with exit code 0.
//
//   close_child run
//   close_child stop <sweeps before Stop>

#include <QAbstractButton>
#include <QAbstractEventDispatcher>
#include <QString>

#include <cstdlib>
#include <cstring>
#include <string>

#include <unistd.h>

#include "app/window/form1.h"
#include "drive.h"
#include "support/file_dialog.h"
#include "support/pump_counter.h"
#include "program.h"
#include "platform/testing.h"

namespace {

int reportFd = -1;

void Report(const std::string& line)
{
    if (reportFd < 0)
        return;
    const std::string text = line + "\n";
    [[maybe_unused]] const auto written = write(reportFd, text.data(), text.size());
}

QAbstractButton* ButtonOf(TButton* button)
{
    return qobject_cast<QAbstractButton*>(vcl_testing::WidgetOf(*button));
}

}  // namespace

int main(int argc, char** argv)
{
    const bool stopScenario = argc > 1 && std::strcmp(argv[1], "stop") == 0;
    const long sweepsBeforeStop = argc > 2 ? std::strtol(argv[2], nullptr, 10) : 1;
    if (const char* fd = std::getenv("VARNELLO_REPORT_FD"))
        reportFd = static_cast<int>(std::strtol(fd, nullptr, 10));

    // As the program's entry, with the scenario queued before the message loop.
    TApplication application;
    try {
        Application->Initialize();
        test_support::AnswerNextFileDialog(drive::GreyPaletteFile());
        Application->CreateForm(Form1);

        test_support::PumpCounter pumps;
        pumps.OnPass([&](std::uint64_t) {});
        drive::Post([&] {
            Report("W" + std::to_string(vcl_testing::WidgetOf(*Form1)->winId()));
            const std::uint64_t start = pumps.count();
            pumps.OnPass([&, start](std::uint64_t count) {
                if (count == start + 1)
                    Report("R");
                if (stopScenario && count == start + static_cast<std::uint64_t>(sweepsBeforeStop)) {
                    drive::Post([] {
                        Report("S");
                        drive::Click(ButtonOf(Form1->Button2));
                    });
                }
            });
            drive::Click(ButtonOf(Form1->Button1));
        });
        Application->Run();
    } catch (const Exception& exception) {
        Application->ShowException(exception);
    } catch (const std::exception& exception) {
        Application->ShowException(Exception(exception.what()));
    }
    return 0;
}
