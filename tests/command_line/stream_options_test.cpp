// The options of streams and the trigger: when an input is read as a stream,
// the cut each line asks for with its defaults, and the lines that are usage
// errors, as a table of named cases.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/command_line/command_line.h"
#include "support/case_name.h"

namespace {

using trigger::Cut;
using trigger::Edge;
using trigger::Free;
using trigger::Mode;
using trigger::Period;
using trigger::Slope;

// The defaults describe a CSV stream that draws and triggers on channel 1, so a case names just
// the fields that differ, as in {.channel = 2, .triggerChannel = 2, .cut = ...}. Designated
// initializers must follow the order of declaration, so reordering these fields breaks the table
// below.
struct Expected {
    // False stands for input read as CSV lines, records or array rows; the test then compares the
    // format and skips the channels and the cut.
    bool stream = true;
    input::Format format = input::Format::Csv;
    // Channels count from 1: with --channels 2, the value 2 is taken and 0 is refused.
    std::size_t channel = 1;
    // The parser lets this follow --channel when --trigger-channel is absent, but the default here
    // does not: a case with --channel 3 alone has to state 3 for both fields.
    std::size_t triggerChannel = 1;
    // Sample count first, then what starts a sweep: Free, an Edge or a Period. The stream cases
    // each set it, because the empty default is no cut that a line asks for.
    Cut cut = {};
};

struct Case {
    const char* name;
    // The views point at string literals, which live as long as the program, so copying a Case
    // into the test parameters leaves nothing dangling.
    std::vector<std::string_view> arguments;
    // An error: a piece of its message. Otherwise what the input reads.
    std::string error;
    // The usage-error cases leave this out: their test returns before it reads the field.
    Expected expected = {};
};

// Googletest finds this by argument-dependent lookup, so it must stay in the namespace of Case.
// Without it, a failure would show the parameter as raw bytes instead of the case's name.
void PrintTo(const Case& c, std::ostream* out)
{
    *out << c.name;
}

// Holds no state; it gives the suite its name and its parameter type, and each case parses its own
// line afresh.
class StreamOptionsTest : public ::testing::TestWithParam<Case> {};

// One body serves both halves of the table: a case with an error text checks the refusal and
// returns, and the others check what was parsed.
TEST_P(StreamOptionsTest, ReadsTheStreamAndItsCutOrSaysWhatIsWrong)
{
    const Case& c = GetParam();
    const CommandLine line = ParseCommandLine(c.arguments);
    // The empty string marks a line that must be accepted, so a usage-error case needs a non-empty
    // piece of its message or it would be tested as a valid line.
    if (!c.error.empty()) {
        ASSERT_EQ(line.command, Command::Error);
        EXPECT_NE(line.error.find(c.error), std::string::npos) << line.error;
        // The message has to fit on a single line, whatever its wording; the table gives just a
        // piece of it, so this is checked apart.
        EXPECT_EQ(line.error.find('\n'), std::string::npos) << line.error;
        return;
    }
    // Any command but Error will do here; the parser's message is printed because it tells why a
    // line meant to work was refused.
    ASSERT_NE(line.command, Command::Error) << line.error;
    // Must be an ASSERT: the next statement dereferences the optional, which is undefined when it
    // is empty.
    ASSERT_TRUE(line.input.has_value());
    const InputOptions& input = *line.input;
    // What makes a stream depends on the format: --trigger or --channels does it for CSV, while
    // f32 with --samples 8 alone stays records. A .npy array turns from rows into a stream once
    // --samples is given.
    EXPECT_EQ(input.stream, c.expected.stream);
    // An explicit --format beats the file name. Otherwise the extension decides, in either letter
    // case, so take.WAV is Audio and a.NPY is Npy; in x.wav/data the dot belongs to the folder,
    // and the input stays Csv.
    EXPECT_EQ(input.format, c.expected.format);
    // For lines, records and rows the remaining fields of Expected are mere defaults that no case
    // sets, so comparing them would test nothing the table states.
    if (!c.expected.stream)
        return;
    EXPECT_EQ(input.channel, c.expected.channel);
    EXPECT_EQ(input.triggerChannel, c.expected.triggerChannel);
    EXPECT_EQ(input.cut, c.expected.cut);
}

// The parameter order differs from the fields of Edge: hysteresis and mode come last because they
// have defaults. EdgeOf(Slope::Rising, 0.5, 100, 10) means level 0.5, holdoff 100, pretrigger 10,
// no hysteresis and Normal mode. Holdoff and pretrigger share a type, so swapping them still
// compiles.
Edge EdgeOf(Slope slope, double level, std::int64_t holdoff, std::int64_t pretrigger, double hysteresis = 0,
            Mode mode = Mode::Normal)
{
    return Edge{.slope = slope,
                .level = level,
                .hysteresis = hysteresis,
                .holdoff = holdoff,
                .pretrigger = pretrigger,
                .mode = mode};
}

// Cases that leave options out pin the defaults of an edge trigger: the holdoff is the sample
// count and the pretrigger a tenth of it, rounded down, so 100 samples give 100 and 10, and 64
// give 64 and 6. A percentage rounds down too: 25% of 480 is 120, and 99% of 7 is 6.93, so 6. The
// pretrigger must stay below the sample count: with 9 samples 8 is the most, so 9 and 100% are
// refused for their size, while 101% is refused as a text.
const Case kCases[] = {
    // What works today stays as it was.
    {"CsvLinesStayLines", {"--input", "a.csv"}, "", {.stream = false}},
    {"F32RecordsStayRecords",
     {"--input", "a.f32", "--format", "f32", "--samples", "8"},
     "",
     {.stream = false, .format = input::Format::F32}},
    {"PipeIsCsv", {"--input", "-"}, "", {.stream = false}},

    // What makes a stream, and its defaults.
    {"TriggerMakesCsvAStream",
     {"--input", "a.csv", "--samples", "100", "--trigger", "rising:0.5"},
     "",
     {.cut = Cut{100, EdgeOf(Slope::Rising, 0.5, 100, 10)}}},
    {"ChannelsMakeAFreeStream",
     {"--input", "a.csv", "--samples", "50", "--channels", "2", "--channel", "2"},
     "",
     {.channel = 2, .triggerChannel = 2, .cut = Cut{50, Free{}}}},
    {"S16IsAlwaysAStream",
     {"--input", "-", "--format", "s16", "--samples", "480"},
     "",
     {.format = input::Format::S16, .cut = Cut{480, Free{}}}},
    {"WavNameIsAudio",
     {"--input", "take.WAV", "--samples", "480"},
     "",
     {.format = input::Format::Audio, .cut = Cut{480, Free{}}}},
    {"FlacNameIsAudio",
     {"--input", "dir.d/take.flac", "--samples", "4"},
     "",
     {.format = input::Format::Audio, .cut = Cut{4, Free{}}}},
    {"FormatWinsOverTheName", {"--input", "take.wav", "--format", "csv"}, "", {.stream = false}},
    {"DotInAFolderIsNoExtension", {"--input", "x.wav/data"}, "", {.stream = false}},
    {"TriggerChannelDefaultsToTheDrawnOne",
     {"--input", "a.f32", "--format", "f32", "--channels", "3", "--channel", "3", "--samples", "10",
      "--trigger", "falling:-1"},
     "",
     {.format = input::Format::F32,
      .channel = 3,
      .triggerChannel = 3,
      .cut = Cut{10, EdgeOf(Slope::Falling, -1, 10, 1)}}},
    {"EveryEdgeOption",
     {"--input",           "-",
      "--format",          "s16",
      "--channels",        "2",
      "--channel",         "2",
      "--trigger-channel", "1",
      "--samples",         "480",
      "--trigger",         "either:+1e-3",
      "--hysteresis",      "0.25",
      "--holdoff",         "7",
      "--pretrigger",      "25%",
      "--trigger-mode",    "auto"},
     "",
     {.format = input::Format::S16,
      .channel = 2,
      .triggerChannel = 1,
      .cut = Cut{480, EdgeOf(Slope::Either, 1e-3, 7, 120, 0.25, Mode::Auto)}}},
    {"PretriggerInSamples",
     {"--input", "a.csv", "--samples", "9", "--trigger", "rising:0", "--pretrigger", "8",
      "--trigger-mode=single"},
     "",
     {.cut = Cut{9, EdgeOf(Slope::Rising, 0, 9, 8, 0, Mode::Single)}}},
    {"PretriggerPercentRoundsDown",
     {"--input", "a.csv", "--samples", "7", "--trigger", "rising:0", "--pretrigger", "99%"},
     "",
     {.cut = Cut{7, EdgeOf(Slope::Rising, 0, 7, 6)}}},
    {"PretriggerZero",
     {"--input", "a.csv", "--samples", "7", "--trigger", "rising:0", "--pretrigger", "0%"},
     "",
     {.cut = Cut{7, EdgeOf(Slope::Rising, 0, 7, 0)}}},
    {"PeriodWithOffset",
     {"--input", "a.csv", "--samples", "64", "--trigger", "period:12.5:3.25"},
     "",
     {.cut = Cut{64, Period{12.5, 3.25}}}},
    {"PeriodWithoutOffset",
     {"--input", "a.csv", "--samples", "64", "--trigger", "period:0.5", "--trigger-mode", "single"},
     "",
     {.cut = Cut{64, Period{0.5, 0}}}},

    // Usage errors.
    {"StreamWithoutSamples", {"--input", "a.csv", "--trigger", "rising:0"}, "needs --samples"},
    {"TriggerWithOneSample", {"--input", "a.csv", "--samples", "1", "--trigger", "rising:0"}, "2 or more"},
    {"ChannelOfCsvLines", {"--input", "a.csv", "--channel", "2"}, "--channel goes with a stream"},
    {"TriggerChannelOfF32Records",
     {"--input", "a.f32", "--format", "f32", "--samples", "3", "--trigger-channel", "1"},
     "--trigger-channel goes with a stream"},
    {"ChannelAboveChannels",
     {"--input", "a.f32", "--format", "f32", "--samples", "3", "--channels", "2", "--channel", "3"},
     "--channel 3 is above the input's 2 channels"},
    {"TriggerChannelAboveTheOneChannelOfS16",
     {"--input", "-", "--format", "s16", "--samples", "3", "--trigger-channel", "2", "--trigger", "rising:0"},
     "--trigger-channel 2 is above the input's 1 channel"},
    {"ChannelsOfASoundFile",
     {"--input", "a.wav", "--samples", "3", "--channels", "2"},
     "--channels does not go with a sound file"},
    {"HysteresisWithoutTrigger",
     {"--input", "-", "--format", "s16", "--samples", "3", "--hysteresis", "1"},
     "--hysteresis goes with --trigger"},
    {"ModeOfCsvLines", {"--input", "a.csv", "--trigger-mode", "auto"}, "--trigger-mode goes with --trigger"},
    {"TriggerWithoutInput", {"--trigger", "rising:0"}, "--trigger goes with --input FILE"},
    {"LevelNotFinite", {"--input", "a.csv", "--samples", "9", "--trigger", "rising:inf"}, "finite level"},
    {"LevelNaN", {"--input", "a.csv", "--samples", "9", "--trigger", "either:nan"}, "not 'either:nan'"},
    {"LevelMissing", {"--input", "a.csv", "--samples", "9", "--trigger", "rising"}, "not 'rising'"},
    {"SlopeUnknown", {"--input", "a.csv", "--samples", "9", "--trigger", "up:0"}, "not 'up:0'"},
    {"PeriodZero", {"--input", "a.csv", "--samples", "9", "--trigger", "period:0"}, "not 'period:0'"},
    {"PeriodNegativeOffset",
     {"--input", "a.csv", "--samples", "9", "--trigger", "period:3:-1"},
     "not 'period:3:-1'"},
    {"PeriodInfinite",
     {"--input", "a.csv", "--samples", "9", "--trigger", "period:1e400"},
     "not 'period:1e400'"},
    {"PeriodWithHoldoff",
     {"--input", "a.csv", "--samples", "9", "--trigger", "period:3", "--holdoff", "2"},
     "--holdoff does not go with --trigger period:"},
    {"PeriodWithAuto",
     {"--input", "a.csv", "--samples", "9", "--trigger", "period:3", "--trigger-mode", "auto"},
     "auto does not go with --trigger period:"},
    {"HysteresisNegative",
     {"--input", "a.csv", "--samples", "9", "--trigger", "rising:0", "--hysteresis", "-0.1"},
     "not '-0.1'"},
    {"HoldoffZero",
     {"--input", "a.csv", "--samples", "9", "--trigger", "rising:0", "--holdoff", "0"},
     "not '0'"},
    {"PretriggerAsLongAsTheSweep",
     {"--input", "a.csv", "--samples", "9", "--trigger", "rising:0", "--pretrigger", "9"},
     "more than the 8 that a sweep of 9 samples allows"},
    {"PretriggerHundredPercent",
     {"--input", "a.csv", "--samples", "9", "--trigger", "rising:0", "--pretrigger", "100%"},
     "more than the 8"},
    {"PretriggerAbovePercent",
     {"--input", "a.csv", "--samples", "9", "--trigger", "rising:0", "--pretrigger", "101%"},
     "not '101%'"},
    {"PretriggerFraction",
     {"--input", "a.csv", "--samples", "9", "--trigger", "rising:0", "--pretrigger", "2.5"},
     "not '2.5'"},
    {"ModeUnknown",
     {"--input", "a.csv", "--samples", "9", "--trigger", "rising:0", "--trigger-mode", "once"},
     "not 'once'"},
    {"FormatUnknown", {"--input", "a.csv", "--format", "s24"}, "csv, f32, s16, audio or npy, not 's24'"},

    // A .npy array: rows without --samples, a stream of one channel with it;
    // which one the file holds, its header says when it is opened.
    {"NpyNameIsNpyRows", {"--input", "a.NPY"}, "", {.stream = false, .format = input::Format::Npy}},
    {"NpyFormatOnAPipe",
     {"--input", "-", "--format", "npy"},
     "",
     {.stream = false, .format = input::Format::Npy}},
    {"NpyWithSamplesIsAFreeStream",
     {"--input", "a.npy", "--samples", "64"},
     "",
     {.format = input::Format::Npy, .cut = Cut{64, Free{}}}},
    {"NpyTriggered",
     {"--input", "a.npy", "--samples", "64", "--trigger", "falling:0.5"},
     "",
     {.format = input::Format::Npy, .cut = Cut{64, EdgeOf(Slope::Falling, 0.5, 64, 6)}}},
    {"NpyTriggerWithoutSamples", {"--input", "a.npy", "--trigger", "rising:0"}, "a stream needs --samples N"},
    {"NpyChannels",
     {"--input", "a.npy", "--samples", "64", "--channels", "2"},
     "--channels does not go with a .npy array: a 1-D array is a stream of one channel"},
    {"NpyChannelTwo",
     {"--input", "a.npy", "--samples", "64", "--channel", "2"},
     "--channel 2 is above the input's 1 channel"},
    {"NpyTriggerChannelTwo",
     {"--input", "a.npy", "--samples", "64", "--trigger", "rising:0", "--trigger-channel", "2"},
     "--trigger-channel 2 is above the input's 1 channel"},
    {"NpyRowsWithAChannel", {"--input", "a.npy", "--channel", "1"}, "--channel goes with a stream"},
    {"ChannelZero", {"--input", "a.csv", "--samples", "9", "--channels", "2", "--channel", "0"}, "not '0'"},
};

// Each entry becomes a test of its own. Googletest requires the names from the generator to be
// unique within the suite and made of letters, digits and underscores, so keep to that when adding
// a case.
INSTANTIATE_TEST_SUITE_P(Lines, StreamOptionsTest, ::testing::ValuesIn(kCases), test_support::CaseName());

}  // namespace
