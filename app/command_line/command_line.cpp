#include "app/command_line/command_line.h"

#include <charconv>
#include <cmath>
#include <system_error>
#include <limits>

namespace {

constexpr std::string_view kUnlimited = "unlimited";

// A whole number from 1 to 2^31 - 1, written with digits only.
std::optional<std::int32_t> PositiveNumber(std::string_view text)
{
    if (text.empty() || text.find_first_not_of("0123456789") != std::string_view::npos)
        return std::nullopt;
    std::int64_t value = 0;
    for (const char digit : text) {
        value = value * 10 + (digit - '0');
        if (value > std::numeric_limits<std::int32_t>::max())
            return std::nullopt;
    }
    if (value == 0)
        return std::nullopt;
    return static_cast<std::int32_t>(value);
}

// A finite number as std::from_chars reads it, after an optional '+'.
std::optional<double> FiniteNumber(std::string_view text)
{
    if (text.starts_with('+'))
        text.remove_prefix(1);
    double value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || error != std::errc() || end != text.data() + text.size() || !std::isfinite(value))
        return std::nullopt;
    return value;
}

std::string Quoted(std::string_view text)
{
    return "'" + std::string(text) + "'";
}

class Parser {
public:
    explicit Parser(std::span<const std::string_view> arguments) : arguments_(arguments) {}

    CommandLine Parse()
    {
        bool help = false;
        bool version = false;
        bool sweepsGiven = false;
        bool rateGiven = false;
        bool optionsEnded = false;
        bool formatGiven = false;
        bool samplesGiven = false;
        bool rangeGiven = false;
        InputOptions input;
        for (next_ = 0; next_ < arguments_.size() && result_.error.empty();) {
            const std::string_view argument = arguments_[next_++];
            if (optionsEnded || argument == "-" || !argument.starts_with('-')) {
                Fail("unexpected argument " + Quoted(argument));
            } else if (argument == "--") {
                optionsEnded = true;
            } else if (argument == "-h" || argument == "-?") {
                help = true;
            } else if (argument == "-v") {
                version = true;
            } else if (!argument.starts_with("--")) {
                Fail("unknown option " + Quoted(argument));
            } else {
                const std::size_t equals = argument.find('=');
                const std::string_view name = argument.substr(0, equals);
                const std::optional<std::string_view> inlineValue =
                    equals == std::string_view::npos
                        ? std::nullopt
                        : std::optional<std::string_view>(argument.substr(equals + 1));
                if (name == "--help" || name == "--version") {
                    if (inlineValue)
                        Fail("option " + Quoted(name) + " takes no value");
                    (name == "--help" ? help : version) = true;
                } else if (name == "--palette") {
                    if (const auto value = FileValue(name, inlineValue))
                        result_.palette = std::string(*value);
                } else if (name == "--render") {
                    if (const auto value = FileValue(name, inlineValue))
                        result_.renderOutput = std::string(*value);
                } else if (name == "--rate") {
                    rateGiven = true;
                    if (const auto value = Value(name, inlineValue))
                        Rate(*value);
                } else if (name == "--sweeps") {
                    sweepsGiven = true;
                    if (const auto value = Value(name, inlineValue))
                        Sweeps(*value);
                } else if (name == "--input") {
                    if (const auto value = FileValue(name, inlineValue))
                        input.path = std::string(*value);
                } else if (name == "--format") {
                    formatGiven = true;
                    if (const auto value = Value(name, inlineValue))
                        Format(*value, input);
                } else if (name == "--samples") {
                    samplesGiven = true;
                    if (const auto value = Value(name, inlineValue))
                        Samples(*value, input);
                } else if (name == "--persistence") {
                    if (const auto value = Value(name, inlineValue))
                        Life(*value);
                } else if (name == "--range") {
                    rangeGiven = true;
                    if (const auto value = Value(name, inlineValue))
                        Range(*value, input);
                } else {
                    Fail("unknown option " + Quoted(name));
                }
            }
        }
        if (!result_.error.empty())
            return result_;
        if (!input.path.empty()) {
            if (input.format == input::Format::F32 && !samplesGiven)
                Fail("--format f32 needs --samples N, the number of values in each record");
            else if (input.format == input::Format::Csv && samplesGiven)
                Fail("--samples goes with --format f32; csv lines may have any length");
            result_.input = input;
        } else if (formatGiven || samplesGiven || rangeGiven) {
            Fail(std::string(formatGiven    ? "--format"
                             : samplesGiven ? "--samples"
                                            : "--range") +
                 " goes with --input FILE");
        }
        if (!result_.error.empty())
            return result_;
        if (version) {
            result_.command = Command::Version;
        } else if (help) {
            result_.command = Command::Help;
        } else if (!result_.renderOutput.empty()) {
            if (!sweepsGiven && !result_.input)
                Fail("--render needs --sweeps N, the number of sweeps to draw, or --input FILE");
            else if (rateGiven)
                Fail("--rate has no effect with --render, which draws as fast as it can");
            else
                result_.command = Command::Render;
        } else if (sweepsGiven) {
            Fail("--sweeps goes with --render OUT.png");
        }
        return result_;
    }

private:
    void Fail(std::string message)
    {
        if (result_.error.empty())
            result_.error = std::move(message);
        result_.command = Command::Error;
    }

    std::optional<std::string_view> Value(std::string_view name, std::optional<std::string_view> inlineValue)
    {
        if (inlineValue)
            return inlineValue;
        if (next_ < arguments_.size())
            return arguments_[next_++];
        Fail("option " + Quoted(name) + " needs a value");
        return std::nullopt;
    }

    std::optional<std::string_view> FileValue(std::string_view name,
                                              std::optional<std::string_view> inlineValue)
    {
        const std::optional<std::string_view> value = Value(name, inlineValue);
        if (value && value->empty()) {
            Fail("option " + Quoted(name) + " needs a file name");
            return std::nullopt;
        }
        return value;
    }

    void Rate(std::string_view value)
    {
        if (value == kUnlimited) {
            result_.rate = 0;
        } else if (const auto rate = PositiveNumber(value)) {
            result_.rate = *rate;
        } else {
            Fail("--rate takes a positive whole number of sweeps per second, or 'unlimited', not " +
                 Quoted(value));
        }
    }

    void Life(std::string_view value)
    {
        if (const auto life = TraceLifeOfOption(value))
            result_.persistence = *life;
        else
            Fail("--persistence takes 32, 128, 512, 2048 or infinite, not " + Quoted(value));
    }

    void Format(std::string_view value, InputOptions& input)
    {
        if (value == "csv")
            input.format = input::Format::Csv;
        else if (value == "f32")
            input.format = input::Format::F32;
        else
            Fail("--format takes csv or f32, not " + Quoted(value));
    }

    void Samples(std::string_view value, InputOptions& input)
    {
        const auto samples = PositiveNumber(value);
        if (samples && static_cast<std::size_t>(*samples) <= input::SweepReader::kMaxValues)
            input.samples = static_cast<std::size_t>(*samples);
        else
            Fail("--samples takes a whole number from 1 to " +
                 std::to_string(input::SweepReader::kMaxValues) + ", not " + Quoted(value));
    }

    // LO:HI, two finite numbers with LO < HI.
    void Range(std::string_view value, InputOptions& input)
    {
        const std::size_t colon = value.find(':');
        const std::optional<double> lo =
            colon == std::string_view::npos ? std::nullopt : FiniteNumber(value.substr(0, colon));
        const std::optional<double> hi =
            colon == std::string_view::npos ? std::nullopt : FiniteNumber(value.substr(colon + 1));
        if (lo && hi && *lo < *hi)
            input.range = input::ValueRange{*lo, *hi};
        else
            Fail("--range takes LO:HI, two finite numbers with LO below HI, not " + Quoted(value));
    }

    void Sweeps(std::string_view value)
    {
        if (const auto sweeps = PositiveNumber(value))
            result_.sweeps = *sweeps;
        else
            Fail("--sweeps takes a whole number from 1 to 2147483647, not " + Quoted(value));
    }

    std::span<const std::string_view> arguments_;
    std::size_t next_ = 0;
    CommandLine result_;
};

}  // namespace

CommandLine ParseCommandLine(std::span<const std::string_view> arguments)
{
    return Parser(arguments).Parse();
}

std::string HelpText()
{
    return "Usage: varnello [options]\n"
           "A persistence display of a noisy step response.\n"
           "\n"
           "Options:\n"
           "  -h, -?, --help          Displays help on commandline options.\n"
           "  -v, --version           Displays version information.\n"
           "  --palette <file>        Loads this palette file at start-up instead of asking\n"
           "                          for one.\n"
           "  --rate <n|unlimited>    Draws n sweeps per second, or as many as it can\n"
           "                          (the default); the picture's context menu changes it.\n"
           "  --persistence <life>    How many sweeps a trace stays visible: 32, 128 (the\n"
           "                          default), 512, 2048 or infinite; the picture's context\n"
           "                          menu changes it.\n"
           "  --render <out.png>      Writes the picture after --sweeps sweeps to a PNG file\n"
           "                          and exits; needs no display.\n"
           "  --sweeps <n>            The number of sweeps for --render (with --input: the\n"
           "                          first n of the input; without, all of them).\n"
           "\n"
           "Your own sweeps:\n"
           "  --input <file|->        Draws the sweeps read from this file, or from standard\n"
           "                          input for -, instead of the program's own.\n"
           "  --format <csv|f32>      csv (the default): one sweep per line, values separated\n"
           "                          by commas, semicolons, spaces or tabs. f32: records of\n"
           "                          --samples little-endian 32-bit floats.\n"
           "  --samples <n>           The number of values in each f32 record.\n"
           "  --range <lo:hi>         The values at the bottom and the top of the picture\n"
           "                          (default -0.5:1.5).\n";
}

std::string VersionText()
{
    return std::string("varnello ") + VARNELLO_VERSION + "\n";
}
