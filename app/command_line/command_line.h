#pragma once
// The command line: what the program is asked to do, and with what.
//
//   varnello [--palette FILE] [--rate N | --rate unlimited] [LIFE] [INPUT]   the window
//   varnello --render OUT.png --sweeps N [--palette FILE] [LIFE]            a picture, no window
//   varnello --render OUT.png [--sweeps N] [--palette FILE] [LIFE] INPUT     the input's sweeps
//   varnello --help | --version
// where INPUT is --input FILE|- [--format csv | --format f32 --samples N |
// --format npy] [--range LO:HI]: sweeps read from a file or standard input
// instead of the program's own, or a continuous stream cut into sweeps of
// --samples N (STREAM below), with [--sample-rate R] [--unit TEXT] for the
// window's time axis and readout; and LIFE is --persistence
// 32|128|512|2048|infinite, how many sweeps a trace stays visible.
//
// STREAM: the input is read as instants of channels when --trigger or
// --channels is given, or its format is s16 or audio (a sound file, also chosen
// by a name ending in .wav, .flac, .aif, .aiff or .ogg), or it is npy (also
// chosen by a name ending in .npy) with --samples: [--channels C]
// [--channel K] [--trigger-channel K] [--trigger rising:L|falling:L|either:L
// [--hysteresis H] [--holdoff D] [--pretrigger P|A%] [--trigger-mode
// normal|auto|single] | --trigger period:T[:OFFSET] [--trigger-mode
// normal|single]]; without --trigger it runs free, sweep k from sample k N.
//
// npy: numpy's array, whose header is read when the input is opened: a 2-D
// array's rows are sweeps and go without --samples and --trigger; a 1-D array
// is a stream of one channel and needs --samples; --channels goes with neither.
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
#include "app/trigger/trigger_settings.h"

enum class Command { Window, Render, Help, Version, Error };

// Sweeps read from the user's input (--input and the options that go with it).
struct InputOptions {
    std::string path;                           // --input: a file, or "-" for standard input
    input::Format format = input::Format::Csv;  // --format
    std::size_t samples = 0;                    // --samples: values per f32 record, 1 .. kMaxValues
    input::ValueRange range;                    // --range LO:HI
    std::optional<double> sampleRate;           // --sample-rate: samples per second, finite and > 0
    std::string unit;                           // --unit: the values' unit, at most 8 characters; empty: none

    // Read as a stream of instants (see STREAM above); otherwise one sweep per
    // csv line or f32 record, and the rest of these stay as they are.
    bool stream = false;
    std::size_t channels = 1;        // --channels: values per f32/s16 instant (csv: fields known there)
    bool channelsKnown = false;      // the count of channels is known before reading (f32, s16, --channels)
    std::size_t channel = 1;         // --channel, 1-based: the channel drawn
    std::size_t triggerChannel = 1;  // --trigger-channel, 1-based (default: the drawn one)
    trigger::Cut cut;                // how the stream is cut: Free without --trigger; samples = N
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
