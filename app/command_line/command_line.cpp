/*
 * Turns the program's arguments into a CommandLine in two phases: first each option's handler
 * checks its own value and stores it, then the rules about which options go together are checked
 * once all arguments are read. The table of options drives the first phase, since reading looks a
 * name up there and calls the handler through a member pointer, and the same table supplies the
 * text of --help. Values that depend on other options wait in the Parser as optionals until
 * CheckInput and CheckStream fold them into the result. The first error stops the work and is the
 * one reported.
 */
#include "app/command_line/command_line.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <limits>
#include <system_error>
#include <variant>
#include <vector>

namespace {

constexpr std::string_view kUnlimited = "unlimited";
// Most channels of an f32 or s16 instant.
constexpr std::size_t kMaxChannels = 65536;
// Most characters of --unit.
constexpr std::size_t kMaxUnitCharacters = 8;

// A whole number from 1 to 2^31 - 1, written with digits only.
std::optional<std::int32_t> PositiveNumber(std::string_view text)
{
    // Signs, spaces and points are refused here, so the loop below sees digits only; leading zeros
    // pass, and "007" gives 7.
    if (text.empty() || text.find_first_not_of("0123456789") != std::string_view::npos)
        return std::nullopt;
    // The sum is 64 bits wide and is checked after each digit, so before a multiplication it is at
    // most 2^31 - 1 and cannot overflow, however long the text is. With "2147483648" it stands at
    // 214748364 after nine digits, and the tenth takes it over the limit.
    std::int64_t value = 0;
    for (const char digit : text) {
        value = value * 10 + (digit - '0');
        if (value > std::numeric_limits<std::int32_t>::max())
            return std::nullopt;
    }
    // "0" and "000" end here; options that allow zero go through NaturalNumber.
    if (value == 0)
        return std::nullopt;
    return static_cast<std::int32_t>(value);
}

// A whole number from 0 to 2^31 - 1, written with digits only.
std::optional<std::int32_t> NaturalNumber(std::string_view text)
{
    // The search finds nothing in an empty text as well as in one made of zeros, so the inner test
    // has to tell them apart: "" is refused and "00" is 0. A text such as "05" goes on to
    // PositiveNumber.
    if (text.empty() || text.find_first_not_of('0') == std::string_view::npos)
        return text.empty() ? std::nullopt : std::optional<std::int32_t>(0);
    return PositiveNumber(text);
}

// A finite number as std::from_chars reads it, after an optional '+'.
std::optional<double> FiniteNumber(std::string_view text)
{
    // std::from_chars takes a leading minus but not a plus, so the plus is dropped first.
    if (text.starts_with('+'))
        text.remove_prefix(1);
    double value = 0;
    // std::from_chars stops without an error at the first character it cannot use, as at the V of
    // "1.5V", so the end has to be compared too. It also reads "inf" and "nan", which the test for
    // a finite value refuses.
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || error != std::errc() || end != text.data() + text.size() || !std::isfinite(value))
        return std::nullopt;
    return value;
}

// The characters of a unit's text: the code points of valid UTF-8 (no
// overlong forms, surrogates or values above U+10FFFF); nullopt for invalid
// UTF-8 or a control character (U+0000 .. U+001F, U+007F .. U+009F).
std::optional<std::size_t> UnitCharacters(std::string_view text)
{
    // The count goes up once per code point while i moves by bytes, so "µV" is 3 bytes but 2
    // characters. An empty text counts 0 and is valid.
    std::size_t count = 0;
    for (std::size_t i = 0; i < text.size(); ++count) {
        const auto lead = static_cast<unsigned char>(text[i]);
        // The lead byte gives the length of the sequence. 0x80 to 0xBF only continue one, 0xC0 and
        // 0xC1 could start only overlong forms, and 0xF5 upwards would pass U+10FFFF, so all of
        // these get 0.
        const int length = lead < 0x80                   ? 1
                           : lead >= 0xC2 && lead < 0xE0 ? 2
                           : lead >= 0xE0 && lead < 0xF0 ? 3
                           : lead >= 0xF0 && lead < 0xF5 ? 4
                                                         : 0;
        // A sequence cut off by the end of the text is refused before its missing bytes would be
        // read.
        if (length == 0 || i + length > text.size())
            return std::nullopt;
        // The shift leaves the payload bits of the lead byte: 0x1F for two bytes, 0x0F for three,
        // 0x07 for four. For µ, bytes C2 B5, the lead gives 2, and the next byte makes it (2 << 6)
        // | 0x35 = 0xB5.
        std::uint32_t code = length == 1 ? lead : lead & (0x7FU >> length);
        for (int k = 1; k < length; ++k) {
            const auto next = static_cast<unsigned char>(text[i + k]);
            if ((next & 0xC0U) != 0x80U)
                return std::nullopt;
            code = (code << 6U) | (next & 0x3FU);
        }
        // Indexed by length: the smallest code point that needs that many bytes. The bytes E0 80
        // AF decode to 0x2F, which is below 0x800, so they are refused as overlong.
        constexpr std::array<std::uint32_t, 5> kLeast = {0, 0, 0x80, 0x800, 0x10000};
        if (code < kLeast[length] || (code >= 0xD800 && code < 0xE000) || code > 0x10FFFF || code < 0x20 ||
            (code >= 0x7F && code < 0xA0))
            return std::nullopt;
        i += length;
    }
    return count;
}

std::string Quoted(std::string_view text)
{
    return "'" + std::string(text) + "'";
}

// --pretrigger: a count of samples, or a whole percentage of the sweep.
struct Pretrigger {
    // The defaults here are the ones used when --pretrigger is not given, so the help text of that
    // option has to change with them.
    std::int64_t amount = 10;
    bool percent = true;
};

// Declared ahead because Option holds a pointer to a member of Parser, while the table of options
// further down needs the whole class.
class Parser;

// One option: how it is written, what it takes, what it does with its value,
// and its lines in --help.
struct Option {
    // The group picks the heading in --help and also what CheckInput asks for: Input and Stream
    // options need --input, and Stream options need an input that is read as a stream.
    enum class Group : std::uint8_t { General, Input, Stream };
    std::string_view name;      // "--rate"
    std::string_view argument;  // "<n|unlimited>"; empty: takes no value
    // Called with an empty view for an option that takes no value. It returns nothing; a handler
    // reports a bad value through Fail.
    void (Parser::*apply)(std::string_view value);
    Group group;
    std::string_view help;        // lines of at most 54 characters, '\n' between them
    std::string_view usage = {};  // the left column when not name and argument ("-h, -?, --help")
    bool fileName = false;        // the value names a file: it may not be empty
};

// Collects the options of one command line. The handlers are public because the table outside the
// class names them by pointer; each one writes its field only when the value is good. Fields
// gather over a run and are not reset, so one Parser serves one call of Parse.
class Parser {
public:
    // The span is kept, not its contents, so the arguments must outlive the parser.
    explicit Parser(std::span<const std::string_view> arguments) : arguments_(arguments) {}

    CommandLine Parse();

    // The unused parameter keeps the signature that Option::apply requires.
    void Help(std::string_view) { help_ = true; }
    void Version(std::string_view) { version_ = true; }
    void Palette(std::string_view value) { result_.palette = std::string(value); }
    void Render(std::string_view value) { result_.renderOutput = std::string(value); }
    void Input(std::string_view value) { input_.path = std::string(value); }

    void Rate(std::string_view value)
    {
        // 0 stands for unlimited in the result. PositiveNumber cannot return 0, so a typed "0" is
        // an error and does not turn into unlimited.
        if (value == kUnlimited) {
            result_.rate = 0;
        } else if (const auto rate = PositiveNumber(value)) {
            result_.rate = *rate;
        } else {
            Fail("--rate takes a positive whole number of sweeps per second, or 'unlimited', not " +
                 Quoted(value));
        }
    }

    void Sweeps(std::string_view value)
    {
        if (const auto sweeps = PositiveNumber(value))
            result_.sweeps = *sweeps;
        else
            Fail("--sweeps takes a whole number from 1 to 2147483647, not " + Quoted(value));
    }

    void Life(std::string_view value)
    {
        if (const auto life = TraceLifeOfOption(value))
            result_.persistence = *life;
        else
            Fail("--persistence takes 32, 128, 512, 2048 or infinite, not " + Quoted(value));
    }

    void Format(std::string_view value)
    {
        // The choice goes to format_ and not to input_.format, whose default of csv would hide
        // whether the user chose a format or the file's name should decide.
        constexpr std::array<std::pair<std::string_view, input::Format>, 5> kFormats{{
            {"csv", input::Format::Csv},
            {"f32", input::Format::F32},
            {"s16", input::Format::S16},
            {"audio", input::Format::Audio},
            {"npy", input::Format::Npy},
        }};
        for (const auto& [name, format] : kFormats) {
            if (value == name) {
                format_ = format;
                return;
            }
        }
        Fail("--format takes csv, f32, s16, audio or npy, not " + Quoted(value));
    }

    void Samples(std::string_view value)
    {
        const auto samples = PositiveNumber(value);
        // The upper limit and the one in the message come from the same constant, so they stay in
        // step.
        if (samples && static_cast<std::size_t>(*samples) <= input::SweepReader::kMaxValues)
            input_.samples = static_cast<std::size_t>(*samples);
        else
            Fail("--samples takes a whole number from 1 to " +
                 std::to_string(input::SweepReader::kMaxValues) + ", not " + Quoted(value));
    }

    // LO:HI, two finite numbers with LO < HI.
    void Range(std::string_view value)
    {
        // Splits at the first colon: "-0.5:1.5" gives -0.5 and 1.5. With "1:2:3" the second part
        // is "2:3", which FiniteNumber refuses, and an empty side is refused the same way. Equal
        // ends fail too, so a stored range always has a height above 0.
        const std::size_t colon = value.find(':');
        const std::optional<double> lo =
            colon == std::string_view::npos ? std::nullopt : FiniteNumber(value.substr(0, colon));
        const std::optional<double> hi =
            colon == std::string_view::npos ? std::nullopt : FiniteNumber(value.substr(colon + 1));
        if (lo && hi && *lo < *hi)
            input_.range = input::ValueRange{*lo, *hi};
        else
            Fail("--range takes LO:HI, two finite numbers with LO below HI, not " + Quoted(value));
    }

    void SampleRate(std::string_view value)
    {
        if (const auto rate = FiniteNumber(value); rate && *rate > 0)
            input_.sampleRate = *rate;
        else
            Fail("--sample-rate takes a finite number of samples per second above 0, not " + Quoted(value));
    }

    void Unit(std::string_view value)
    {
        // The limit counts characters, not bytes, so units outside ASCII get the same room. An
        // empty text passes and means no unit.
        if (const auto characters = UnitCharacters(value); characters && *characters <= kMaxUnitCharacters)
            input_.unit = std::string(value);
        else
            Fail("--unit takes a text of at most " + std::to_string(kMaxUnitCharacters) +
                 " characters of UTF-8 without control characters, not " + Quoted(value));
    }

    void Channels(std::string_view value)
    {
        const auto channels = PositiveNumber(value);
        if (channels && static_cast<std::size_t>(*channels) <= kMaxChannels)
            input_.channels = static_cast<std::size_t>(*channels);
        else
            Fail("--channels takes a whole number from 1 to " + std::to_string(kMaxChannels) + ", not " +
                 Quoted(value));
    }

    // Both channel options stay unset until CheckStream, because the default of the trigger's
    // channel is the drawn one, and --channel may come later on the line.
    void Channel(std::string_view value) { channel_ = ChannelNumber("--channel", value); }
    void TriggerChannel(std::string_view value)
    {
        triggerChannel_ = ChannelNumber("--trigger-channel", value);
    }

    // rising:L, falling:L, either:L or period:T[:OFFSET].
    void Trigger(std::string_view value)
    {
        // Without a colon the whole value becomes the kind and the rest is empty, so a bare
        // "rising" still matches its name below and gets the message about its level.
        const std::size_t colon = value.find(':');
        const std::string_view kind = value.substr(0, colon);
        const std::string_view rest =
            colon == std::string_view::npos ? std::string_view() : value.substr(colon + 1);
        constexpr std::array<std::pair<std::string_view, trigger::Slope>, 3> kSlopes{{
            {"rising", trigger::Slope::Rising},
            {"falling", trigger::Slope::Falling},
            {"either", trigger::Slope::Either},
        }};
        for (const auto& [name, slope] : kSlopes) {
            if (kind != name)
                continue;
            if (const auto level = colon == std::string_view::npos ? std::nullopt : FiniteNumber(rest)) {
                edge_ = trigger::Edge{.slope = slope, .level = *level};
                // The last --trigger wins, so the other kind is cleared. CheckStream looks at
                // period_ first, and a period left over from an earlier --trigger would override
                // this edge.
                period_.reset();
                return;
            }
            Fail("--trigger " + std::string(name) + ":L takes a finite level L, not " + Quoted(value));
            return;
        }
        if (kind == "period") {
            // For "period:100:25" the rest is "100:25", so the period is 100 and the offset 25.
            // Without a second colon the offset is 0.
            const std::size_t second = rest.find(':');
            // A missing or unreadable period becomes 0 and an unreadable offset -1. Both lie
            // outside the accepted values, so the one test below catches malformed and
            // out-of-range parts alike; "period:100:" fails through its empty offset.
            const double period =
                colon == std::string_view::npos ? 0.0 : FiniteNumber(rest.substr(0, second)).value_or(0.0);
            const double offset =
                second == std::string_view::npos ? 0.0 : FiniteNumber(rest.substr(second + 1)).value_or(-1.0);
            if (period > 0 && offset >= 0) {
                period_ = trigger::Period{.period = period, .offset = offset};
                edge_.reset();
            } else {
                Fail(
                    "--trigger period:T[:OFFSET] takes a finite period T above 0 and a finite offset of 0 or "
                    "more, not " +
                    Quoted(value));
            }
            return;
        }
        Fail("--trigger takes rising:L, falling:L, either:L or period:T[:OFFSET], not " + Quoted(value));
    }

    void Hysteresis(std::string_view value)
    {
        if (const auto h = FiniteNumber(value); h && *h >= 0)
            hysteresis_ = *h;
        else
            Fail("--hysteresis takes a finite number of 0 or more, not " + Quoted(value));
    }

    void Holdoff(std::string_view value)
    {
        if (const auto d = PositiveNumber(value))
            holdoff_ = *d;
        else
            Fail("--holdoff takes a whole number of samples from 1 to 2147483647, not " + Quoted(value));
    }

    void PretriggerOption(std::string_view value)
    {
        // The sign is cut off before the number is read; a lone "%" leaves an empty text, which
        // NaturalNumber refuses.
        const bool percent = value.ends_with('%');
        const std::optional<std::int32_t> amount =
            NaturalNumber(percent ? value.substr(0, value.size() - 1) : value);
        // Only a percentage has its upper limit checked here. A count of samples is compared with
        // the sweep's length in CheckStream, since --samples may not have been read yet.
        if (amount && (!percent || *amount <= 100))
            pretrigger_ = Pretrigger{.amount = *amount, .percent = percent};
        else
            Fail("--pretrigger takes a whole number of samples, or a whole percentage from 0% to 100%, not " +
                 Quoted(value));
    }

    void TriggerMode(std::string_view value)
    {
        constexpr std::array<std::pair<std::string_view, trigger::Mode>, 3> kModes{{
            {"normal", trigger::Mode::Normal},
            {"auto", trigger::Mode::Auto},
            {"single", trigger::Mode::Single},
        }};
        for (const auto& [name, mode] : kModes) {
            if (value == name) {
                mode_ = mode;
                return;
            }
        }
        Fail("--trigger-mode takes normal, auto or single, not " + Quoted(value));
    }

private:
    // Records an error without stopping the caller, which has to return by itself. Only the first
    // message is kept. The message must not be empty, because Parse and CheckInput recognise an
    // error by the text and not by the command.
    void Fail(std::string message)
    {
        if (result_.error.empty())
            result_.error = std::move(message);
        result_.command = Command::Error;
    }

    // Shared by --channel and --trigger-channel, with the option's name passed in for the message.
    // It checks only the general limit; CheckStream compares the number with the input's own
    // channels when their count is known.
    std::optional<std::size_t> ChannelNumber(std::string_view option, std::string_view value)
    {
        const auto k = PositiveNumber(value);
        if (k && static_cast<std::size_t>(*k) <= kMaxChannels)
            return static_cast<std::size_t>(*k);
        Fail(std::string(option) + " takes a channel number from 1 to " + std::to_string(kMaxChannels) +
             ", not " + Quoted(value));
        return std::nullopt;
    }

    bool Given(std::string_view name) const;
    void ReadOption(std::string_view argument);
    void CheckInput();
    void CheckStream(InputOptions& input);

    std::span<const std::string_view> arguments_;
    // Index of the next unread argument, shared by Parse and ReadOption, so that a value taken
    // from the following argument is not read again as an option.
    std::size_t next_ = 0;
    // Handlers write to it as they go, so after an error the other fields may hold the options
    // read before it.
    CommandLine result_;
    // The views point at the names in the table, not at the arguments. An option given twice is
    // listed twice, which Given does not mind.
    std::vector<std::string_view> given_;  // the options met, by name

    bool help_ = false;
    bool version_ = false;
    // The input's options gather here even without --input. They reach result_.input only when
    // CheckInput has found no error.
    InputOptions input_;
    std::optional<input::Format> format_;
    std::optional<std::size_t> channel_;
    std::optional<std::size_t> triggerChannel_;
    // At most one of edge_ and period_ is set. The four settings after them are kept apart because
    // they may come before --trigger on the line, and CheckStream joins them to the edge.
    std::optional<trigger::Edge> edge_;
    std::optional<trigger::Period> period_;
    std::optional<double> hysteresis_;
    std::optional<std::int64_t> holdoff_;
    std::optional<Pretrigger> pretrigger_;
    std::optional<trigger::Mode> mode_;
};

using Group = Option::Group;

// Every option, in the order --help lists them.
const std::array kOptions{
    Option{"--help", "", &Parser::Help, Group::General, "Displays help on commandline options.",
           "-h, -?, --help"},
    Option{"--version", "", &Parser::Version, Group::General, "Displays version information.",
           "-v, --version"},
    Option{"--palette", "<file>", &Parser::Palette, Group::General,
           "Loads this palette file at start-up instead of asking\nfor one.", "", true},
    Option{"--rate", "<n|unlimited>", &Parser::Rate, Group::General,
           "Draws n sweeps per second, or as many as it can\n(the default); the picture's context menu "
           "changes it."},
    Option{
        "--persistence", "<life>", &Parser::Life, Group::General,
        "How many sweeps a trace stays visible: 32, 128 (the\ndefault), 512, 2048 or infinite; the picture's "
        "context\nmenu changes it."},
    Option{"--render", "<out.png>", &Parser::Render, Group::General,
           "Writes the picture after --sweeps sweeps to a PNG file\nand exits; needs no display.", "", true},
    Option{
        "--sweeps", "<n>", &Parser::Sweeps, Group::General,
        "The number of sweeps for --render (with --input: the\nfirst n of the input; without, all of them)."},
    Option{
        "--input", "<file|->", &Parser::Input, Group::Input,
        "Draws the sweeps read from this file, or from standard\ninput for -, instead of the program's own.",
        "", true},
    Option{
        "--format", "<csv|f32|s16|audio|npy>", &Parser::Format, Group::Input,
        "csv (the default): one sweep per line, values separated\nby commas, semicolons, spaces or tabs. "
        "f32: "
        "records of\n--samples little-endian 32-bit floats. s16: a stream of\nlittle-endian 16-bit integers "
        "(raw / 32768). audio: a\nsound file (the default for .wav, .flac, .aif, .aiff,\n.ogg). npy: a "
        "numpy array (the default for .npy): of\n2-D, each row a sweep; of 1-D, a stream."},
    Option{
        "--samples", "<n>", &Parser::Samples, Group::Input,
        "The number of values in each f32 record; of a stream\n(a 1-D npy array too), the length of a sweep "
        "in\nsamples."},
    Option{"--range", "<lo:hi>", &Parser::Range, Group::Input,
           "The values at the bottom and the top of the picture\n(default -0.5:1.5)."},
    Option{"--sample-rate", "<r>", &Parser::SampleRate, Group::Input,
           "Samples per second (a sound file: its header's rate):\nthe window shows the time of the "
           "picture's columns\nunder it and in the pointer's readout."},
    Option{"--unit", "<text>", &Parser::Unit, Group::Input,
           "The values' unit (V, µV, ...; at most 8 characters),\nnamed by the scale and the readout."},
    Option{"--channels", "<c>", &Parser::Channels, Group::Stream,
           "Reads the input as a stream of instants of c channels\n(f32 and s16 interleaved, csv one field "
           "each)."},
    Option{"--channel", "<k>", &Parser::Channel, Group::Stream, "The channel drawn, from 1 (default 1)."},
    Option{"--trigger-channel", "<k>", &Parser::TriggerChannel, Group::Stream,
           "The channel the trigger watches (default: the drawn\none)."},
    Option{
        "--trigger", "<edge|period>", &Parser::Trigger, Group::Stream,
        "Cuts the stream into sweeps at each rising:L, falling:L\nor either:L edge through level L, placed "
        "at "
        "the\ninterpolated crossing; or period:T[:OFFSET], every T\nsamples (an eye diagram). Without it a "
        "stream runs\nfree."},
    Option{"--hysteresis", "<h>", &Parser::Hysteresis, Group::Stream,
           "An edge arms only from beyond L - h (rising) or L + h\n(falling); default 0."},
    Option{"--holdoff", "<d>", &Parser::Holdoff, Group::Stream,
           "Samples from one event to the earliest next (default:\nthe sweep's length)."},
    Option{"--pretrigger", "<p|a%>", &Parser::PretriggerOption, Group::Stream,
           "Samples shown before the crossing, or a share of the\nsweep (default 10%)."},
    Option{
        "--trigger-mode", "<mode>", &Parser::TriggerMode, Group::Stream,
        "normal (the default): sweeps at edges only; auto: a\nfree sweep when no edge comes within a sweep's "
        "length;\nsingle: the first edge only."},
};

// Matches the full name only, so an abbreviated option is unknown. The pointer leads into the
// constant table and stays valid.
const Option* Find(std::string_view name)
{
    for (const Option& option : kOptions) {
        if (option.name == name)
            return &option;
    }
    return nullptr;
}

// Tells an option that was typed from one left at its default, even when the values are equal. The
// name must be spelled as in the table; any other spelling just gives false.
bool Parser::Given(std::string_view name) const
{
    return std::find(given_.begin(), given_.end(), name) != given_.end();
}

// Reads one long option, with its value if it takes one, and passes the value to the option's
// handler.
void Parser::ReadOption(std::string_view argument)
{
    // Only the first '=' separates, so "--input=a=b.csv" names the file "a=b.csv". Without one,
    // the name is the whole argument.
    const std::size_t equals = argument.find('=');
    const std::string_view name = argument.substr(0, equals);
    const Option* option = Find(name);
    if (!option) {
        Fail("unknown option " + Quoted(name));
        return;
    }
    given_.push_back(option->name);
    std::string_view value;
    if (option->argument.empty()) {
        if (equals != std::string_view::npos) {
            Fail("option " + Quoted(name) + " takes no value");
            return;
        }
    } else if (equals != std::string_view::npos) {
        value = argument.substr(equals + 1);
    } else if (next_ < arguments_.size()) {
        // The next argument is taken whatever it looks like, which lets "--input -" and "--range
        // -1:1" work. It also means that "--render --sweeps" writes to a file named "--sweeps".
        value = arguments_[next_++];
    } else {
        Fail("option " + Quoted(name) + " needs a value");
        return;
    }
    // Reached by "--input=", for example. The later checks take an empty path to mean that the
    // option was not given, so an empty name must not get through.
    if (option->fileName && value.empty()) {
        Fail("option " + Quoted(name) + " needs a file name");
        return;
    }
    (this->*option->apply)(value);
}

// Reads the arguments up to the first error, checks how the input's options fit together, and only
// then settles on a command.
CommandLine Parser::Parse()
{
    // The program takes no positional arguments, so after "--" anything that follows is an error.
    bool optionsEnded = false;
    for (next_ = 0; next_ < arguments_.size() && result_.error.empty();) {
        const std::string_view argument = arguments_[next_++];
        // A lone "-" is refused only where an option is expected; as the value of --input it has
        // already been taken by ReadOption. The order of the tests matters: "--" has to be caught
        // before the branch that hands long options to ReadOption.
        if (optionsEnded || argument == "-" || !argument.starts_with('-'))
            Fail("unexpected argument " + Quoted(argument));
        else if (argument == "--")
            optionsEnded = true;
        else if (argument == "-h" || argument == "-?")
            help_ = true;
        else if (argument == "-v")
            version_ = true;
        else if (!argument.starts_with("--"))
            Fail("unknown option " + Quoted(argument));
        else
            ReadOption(argument);
    }
    if (!result_.error.empty())
        return result_;
    // Runs before the command is chosen, so that an error in the input's options wins over --help
    // and --version. It also fills result_.input, which the test for --render below relies on.
    CheckInput();
    if (!result_.error.empty())
        return result_;
    if (version_) {
        result_.command = Command::Version;
    } else if (help_) {
        result_.command = Command::Help;
    } else if (!result_.renderOutput.empty()) {
        // Without an input, --sweeps is the only thing that says how many sweeps to draw. With
        // one, it may be left out, and sweeps then stays 0, meaning all of them.
        if (!Given("--sweeps") && !result_.input)
            Fail("--render needs --sweeps N, the number of sweeps to draw, or --input FILE");
        else if (Given("--rate"))
            Fail("--rate has no effect with --render, which draws as fast as it can");
        else
            result_.command = Command::Render;
    } else if (Given("--sweeps")) {
        Fail("--sweeps goes with --render OUT.png");
    }
    // When no branch has set a command, it is still the initial Command::Window.
    return result_;
}

// The options of the input, and how they go together.
void Parser::CheckInput()
{
    // An empty path means that --input was not given, and then every option of the Input and
    // Stream groups is refused. A new option is covered by its group in the table.
    if (input_.path.empty()) {
        for (const Option& option : kOptions) {
            if (option.group != Group::General && Given(option.name)) {
                Fail(std::string(option.name) + " goes with --input FILE");
                return;
            }
        }
        return;
    }
    // Works on a copy, so a check that fails halfway leaves result_.input empty.
    InputOptions input = input_;
    // An explicit --format beats the file's name. Standard input has no name to judge by, so an
    // empty one is passed in place of "-".
    input.format = format_ ? *format_ : input::FormatOfName(input.path == "-" ? "" : input.path);
    // A .npy array's rows are sweeps, or it is a stream of one channel: which,
    // its header tells; the options say which they expect (--samples: a stream).
    const bool npy = input.format == input::Format::Npy;
    // Asks whether --channels was typed, since its default of 1 would not show the wish for a
    // stream. For f32 --samples alone does not make a stream: there it is the length of a record.
    input.stream = edge_ || period_ || Given("--channels") || input.format == input::Format::S16 ||
                   input.format == input::Format::Audio || (npy && Given("--samples"));
    if (input.stream) {
        CheckStream(input);
    } else {
        // Tested before the general loop so that the message can list the ways to get a stream.
        for (const std::string_view name : {"--channel", "--trigger-channel"}) {
            if (Given(name)) {
                Fail(std::string(name) +
                     " goes with a stream: --trigger, --channels, --format s16 or --format audio");
                return;
            }
        }
        // --trigger and --channels would have made the input a stream, so what this loop can still
        // find are the settings of an edge trigger, and its message points to --trigger.
        for (const Option& option : kOptions) {
            if (option.group == Group::Stream && Given(option.name)) {
                Fail(std::string(option.name) + " goes with --trigger");
                return;
            }
        }
        if (input.format == input::Format::F32 && !Given("--samples"))
            Fail("--format f32 needs --samples N, the number of values in each record");
        else if (input.format == input::Format::Csv && Given("--samples"))
            Fail("--samples goes with --format f32 or a stream; csv lines may have any length");
    }
    // A failed CheckStream returns here as well, so this test keeps its half-filled copy out of
    // the result.
    if (result_.error.empty())
        result_.input = input;
}

// Completes the caller's copy with the channels and the way the stream is cut. After a Fail it
// returns at once with the copy partly filled, and CheckInput then drops it.
void Parser::CheckStream(InputOptions& input)
{
    const bool audio = input.format == input::Format::Audio;
    const bool binary = input.format == input::Format::F32 || input.format == input::Format::S16;
    const bool npy = input.format == input::Format::Npy;
    // Comes first because the checks below compute with the length, which is 0 when the option is
    // not given.
    if (!Given("--samples")) {
        Fail("a stream needs --samples N, the length of a sweep in samples");
        return;
    }
    const auto n = static_cast<std::int64_t>(input.samples);
    if ((edge_ || period_) && n < 2) {
        Fail("a triggered sweep needs --samples of 2 or more");
        return;
    }
    if (audio && Given("--channels")) {
        Fail("--channels does not go with a sound file, whose header gives its channels");
        return;
    }
    if (npy && Given("--channels")) {
        Fail("--channels does not go with a .npy array: a 1-D array is a stream of one channel");
        return;
    }
    // For f32 and s16 the count is known even without --channels: it is then the default of 1, so
    // "--format s16 --channel 2" alone is refused. For a sound file, or csv without --channels,
    // the count is not known here and the check below is skipped.
    input.channelsKnown = binary || npy || Given("--channels");
    input.channel = channel_.value_or(1);
    // Has to follow the line above, whose result is its default: --channel 3 alone makes the
    // trigger watch channel 3 too.
    input.triggerChannel = triggerChannel_.value_or(input.channel);
    if (input.channelsKnown) {
        // The drawn channel is tested first. When the trigger's channel was inherited from it and
        // both are too high, the message thus names the option that was typed.
        for (const auto& [name, k] :
             {std::pair{"--channel", input.channel}, std::pair{"--trigger-channel", input.triggerChannel}}) {
            if (k > input.channels) {
                Fail(std::string(name) + " " + std::to_string(k) + " is above the input's " +
                     std::to_string(input.channels) + (input.channels == 1 ? " channel" : " channels"));
                return;
            }
        }
    }
    // Set before the branches because each way of cutting needs the sweep's length.
    input.cut.samples = n;
    if (!edge_ && !period_) {
        for (const std::string_view name : {"--hysteresis", "--holdoff", "--pretrigger", "--trigger-mode"}) {
            if (Given(name)) {
                Fail(std::string(name) + " goes with --trigger");
                return;
            }
        }
        input.cut.how = trigger::Free{};
        return;
    }
    if (period_) {
        // These three only fill fields of an edge, so a periodic trigger would ignore them
        // silently.
        for (const std::string_view name : {"--hysteresis", "--holdoff", "--pretrigger"}) {
            if (Given(name)) {
                Fail(std::string(name) + " does not go with --trigger period:");
                return;
            }
        }
        if (mode_ == trigger::Mode::Auto) {
            Fail("--trigger-mode auto does not go with --trigger period:");
            return;
        }
        input.cut.how = *period_;
        return;
    }
    trigger::Edge edge = *edge_;
    // Fills in what was not given: no hysteresis, a holdoff of one sweep's length, and normal
    // mode.
    edge.hysteresis = hysteresis_.value_or(0.0);
    edge.holdoff = holdoff_.value_or(n);
    edge.mode = mode_.value_or(trigger::Mode::Normal);
    const Pretrigger p = pretrigger_.value_or(Pretrigger{});
    // The share is rounded down: 10% of 1000 samples is 100, of 15 is 1 and of 5 is 0. Both
    // factors fit in 31 bits and the product is 64 bits wide, so it cannot overflow.
    edge.pretrigger = p.percent ? n * p.amount / 100 : p.amount;
    // This applies to counts and percentages alike. For a sweep of 1000 samples, 999 pass and
    // 1000, which 100% comes to, are refused.
    if (edge.pretrigger > n - 1) {
        Fail("--pretrigger is " + std::to_string(edge.pretrigger) + " samples, more than the " +
             std::to_string(n - 1) + " that a sweep of " + std::to_string(n) + " samples allows");
        return;
    }
    input.cut.how = edge;
}

// The lines of one option in --help: its usage in a column of 24 characters,
// then its help, continued lines indented to the same column.
std::string HelpLines(const Option& option)
{
    std::string usage(option.usage);
    if (usage.empty())
        usage =
            std::string(option.name) + (option.argument.empty() ? "" : " " + std::string(option.argument));
    constexpr std::size_t kColumn = 24;
    std::string text = "  " + usage;
    // At least one space must separate the columns, so a usage of 24 characters or more puts its
    // help on the next line. "--rate <n|unlimited>" has 20 characters and gets 4 spaces; the usage
    // of --format has 32 and breaks. The 2 added elsewhere is the indent before the usage, which
    // with help lines of 54 characters makes 80 in all.
    if (usage.size() < kColumn)
        text += std::string(kColumn - usage.size(), ' ');
    else
        text += "\n" + std::string(kColumn + 2, ' ');
    for (const char c : option.help) {
        text += c;
        if (c == '\n')
            text += std::string(kColumn + 2, ' ');
    }
    return text + "\n";
}

}  // namespace

// The result keeps strings of its own, so the arguments need to live only until this returns.
CommandLine ParseCommandLine(std::span<const std::string_view> arguments)
{
    return Parser(arguments).Parse();
}

// Goes through the table once for each heading, so the order within a heading is the table's. A
// new group needs a heading here, or its options will not appear in the help.
std::string HelpText()
{
    std::string text = "Usage: varnello [options]\n"
                       "A persistence display of a noisy step response.\n";
    constexpr std::array<std::pair<Group, std::string_view>, 3> kHeadings{{
        {Group::General, "Options:"},
        {Group::Input, "Your own sweeps:"},
        {Group::Stream, "Streams (with --input and --samples):"},
    }};
    for (const auto& [group, heading] : kHeadings) {
        text += "\n" + std::string(heading) + "\n";
        for (const Option& option : kOptions) {
            if (option.group == group)
                text += HelpLines(option);
        }
    }
    return text;
}

std::string VersionText()
{
    return std::string("varnello ") + VARNELLO_VERSION + "\n";
}
