#pragma once
// The command line: what the program is asked to do, and with what.
//
//   varnello [--palette FILE] [--rate N | --rate unlimited] [LIFE] [INPUT]   the window
//   varnello --render OUT.png --sweeps N [--palette FILE] [LIFE]            a picture, no window
//   varnello --render OUT.png [--sweeps N] [--palette FILE] [LIFE] INPUT     the input's sweeps
//   varnello --help | --version
// where INPUT is --input FILE|- [--format csv | --format f32 --samples N]
// [--range LO:HI]: sweeps read from a file or standard input instead of the
// program's own; and LIFE is --persistence 32|128|512|2048|infinite, how many
// sweeps a trace stays visible.
//
// Conventions: long options take two dashes and their value either as the next
// argument or after '=' (--rate=100); -h and -? stand for --help, -v for
// --version; an option given twice keeps its last value; "--" ends the options.
// Anything wrong with the arguments makes the whole line an error, whatever
// else it asks for; otherwise --version wins over --help, and both over the rest.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "app/input/sweep_format.h"
#include "app/input/sweep_reader.h"
#include "app/input/value_range.h"
#include "app/pace/persistence.h"

enum class Command { Window, Render, Help, Version, Error };

// Sweeps read from the user's input (--input and the options that go with it).
struct InputOptions {
    std::string path;                           // --input: a file, or "-" for standard input
    input::Format format = input::Format::Csv;  // --format
    std::size_t samples = 0;                    // --samples: values per f32 record, 1 .. kMaxValues
    input::ValueRange range;                    // --range LO:HI
};

struct CommandLine {
    Command command = Command::Window;
    std::string error;                             // Command::Error: what is wrong, one line
    std::optional<std::string> palette;            // --palette
    std::int32_t rate = 0;                         // --rate: sweeps per second; 0 is unlimited
    std::string renderOutput;                      // --render
    std::int32_t sweeps = 0;                       // --sweeps, > 0 with --render; 0 with --input: all
    std::optional<InputOptions> input;             // --input
    TraceLife persistence = TraceLife::Sweeps128;  // --persistence
};

// The arguments after the program's name.
CommandLine ParseCommandLine(std::span<const std::string_view> arguments);

// What --help prints: usage and every option, ending in a newline.
std::string HelpText();
// What --version prints: "varnello " and the version, ending in a newline.
std::string VersionText();
