// Program entry. Without options: the application object creates the main
// window (start-up runs there) and dispatches messages until the window is
// closed. The command line can ask for help, the version or a picture file
// instead, which need no display, and can name the palette, the sweep rate, the
// persistence of traces and an input of the user's sweeps for the window. The
// folder of the shipped palettes, which the window offers, is found from the
// program's own place.

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <memory>
#include <optional>
#include <string_view>
#include <system_error>
#include <variant>
#include <unistd.h>
#include <vector>

#include "app/command_line/command_line.h"
#include "app/command_line/display_check.h"
#include "app/command_line/display_connection.h"
#include "app/window/form1.h"
#include "app/window/trigger_controls.h"
#include "app/window/time_axis.h"
#include "app/window/window_input.h"
#include "app/files/palette_option.h"
#include "app/render/render_command.h"
#include "app/stream_sweeps/open_sweeps.h"
#include "app/pace/persistence.h"
#include "app/pace/sweep_rate.h"

namespace {

// The folder that holds this program's executable.
std::string ProgramFolder()
{
    std::error_code error;
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? std::string() : self.parent_path().string();
}

// The window's time settings: --sample-rate, else a sound file's header rate
// (headerRate, 0 when none); N from --samples; P of an edge trigger.
WindowTimeSettings SettingsOfInput(const InputOptions& input, double headerRate)
{
    WindowTimeSettings settings;
    settings.rate = input.sampleRate;
    if (!settings.rate && headerRate > 0)
        settings.rate = headerRate;
    settings.unit = input.unit;
    settings.samples = input.samples;
    if (const auto* edge = std::get_if<trigger::Edge>(&input.cut.how))
        settings.pretrigger = edge->pretrigger;
    return settings;
}

}  // namespace

int main(int argc, char** argv)
{
    const std::vector<std::string_view> arguments(argv + std::min(argc, 1), argv + argc);
    const CommandLine line = ParseCommandLine(arguments);
    switch (line.command) {
    case Command::Error:
        std::cerr << "varnello: " << line.error << "; see varnello --help\n";
        return 2;
    case Command::Help:
        std::cout << HelpText();
        return 0;
    case Command::Version:
        std::cout << VersionText();
        return 0;
    case Command::Render:
        return RenderCommand(line, ProgramFolder(), std::cerr, ::isatty(STDERR_FILENO) == 1);
    case Command::Window:
        break;
    }

    if (line.palette) {
        if (const std::optional<std::string> problem = PaletteFileProblem(*line.palette)) {
            std::cerr << "varnello: cannot read the palette file '" << *line.palette << "': " << *problem
                      << '\n';
            return 2;
        }
        CommandLinePalette = FullPalettePath(*line.palette);
    }
    if (const std::string shipped = ShippedPalette(ProgramFolder()); !shipped.empty())
        ShippedPaletteFolder = std::filesystem::path(shipped).parent_path().string();
    SweepRate = line.rate;
    Persistence = line.persistence;
    if (line.input) {
        stream_sweeps::OpenedSweeps opened = stream_sweeps::OpenSweeps(*line.input);
        if (!opened.source) {
            std::cerr << "varnello: " << opened.error << '\n';
            return 2;
        }
        WindowTrigger = opened.cutter;
        WindowTime = SettingsOfInput(*line.input, opened.sampleRate);
        WindowInput =
            std::make_unique<input::LiveInput>(std::move(opened.source), line.input->range, std::cerr);
    }
    // Held until the toolkit has connected as well (see ConnectX).
    DisplayConnections displays;
    if (const std::optional<std::string> problem =
            DisplayProblem(CurrentDisplayEnvironment(), displays.Connectors())) {
        std::cerr << *problem << '\n';
        return 1;
    }

    TApplication application;
    try {
        Application->Initialize();
        Application->CreateForm(Form1);
        Application->Run();
    } catch (const Exception& exception) {
        Application->ShowException(exception);
    } catch (const std::exception& exception) {
        Application->ShowException(Exception(exception.what()));
    }
    return 0;
}
