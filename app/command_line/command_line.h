#pragma once
// The command line: what the program is asked to do, and with what.
//
//   varnello [--palette FILE] [--rate N | --rate unlimited]   the window
//   varnello --render OUT.png --sweeps N [--palette FILE]     a picture, no window
//   varnello --help | --version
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

enum class Command { Window, Render, Help, Version, Error };

struct CommandLine {
    Command command = Command::Window;
    std::string error;                   // Command::Error: what is wrong, one line
    std::optional<std::string> palette;  // --palette
    std::int32_t rate = 0;               // --rate: sweeps per second; 0 is unlimited
    std::string renderOutput;            // --render
    std::int32_t sweeps = 0;             // --sweeps, > 0 with --render
};

// The arguments after the program's name.
CommandLine ParseCommandLine(std::span<const std::string_view> arguments);

// What --help prints: usage and every option, ending in a newline.
std::string HelpText();
// What --version prints: "varnello " and the version, ending in a newline.
std::string VersionText();
