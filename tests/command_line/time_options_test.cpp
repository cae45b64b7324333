// --sample-rate and --unit: the values they take, the values and texts they
// refuse (a usage error), and that they go with --input only.

#include <gtest/gtest.h>

#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "app/command_line/command_line.h"
#include "support/case_name.h"

namespace {

// Another test file has a struct of this name with other fields; the unnamed namespace keeps the
// two types apart when both are linked into one program.
struct Case {
    const char* name;
    std::vector<std::string_view> arguments;  // after "--input a.csv"
    // No value means that no rate was given. In a case with an error, this and the unit are
    // placeholders that the test does not read.
    std::optional<double> rate;
    // Empty both when --unit is absent and when it is given as "--unit=", so the two cannot be
    // told apart here.
    std::string unit;
    std::string error = {};  // a piece of the message; empty: the line works
};

void PrintTo(const Case& c, std::ostream* out)
{
    *out << c.name;
}

class TimeOptionsTest : public testing::TestWithParam<Case> {};

TEST_P(TimeOptionsTest, TakesOrRefuses)
{
    const Case& c = GetParam();
    // The options under test go with an input, so one is put in front of each case's own
    // arguments; a refusal then comes from the values themselves.
    std::vector<std::string_view> arguments = {"--input", "a.csv"};
    arguments.insert(arguments.end(), c.arguments.begin(), c.arguments.end());
    const CommandLine line = ParseCommandLine(arguments);
    if (!c.error.empty()) {
        ASSERT_EQ(line.command, Command::Error);
        EXPECT_NE(line.error.find(c.error), std::string::npos) << line.error;
        return;
    }
    // Stricter than "not an error": an input with just these options, or with a trigger as well,
    // must still select the window.
    ASSERT_EQ(line.command, Command::Window) << line.error;
    ASSERT_TRUE(line.input);
    // Compares the optionals, so two unset rates are equal, and two set ones must match exactly,
    // without a tolerance.
    EXPECT_EQ(line.input->sampleRate, c.rate);
    EXPECT_EQ(line.input->unit, c.unit);
}

// The explicit length keeps the NUL, at which a plain C string would end. The table holds a view
// of this string, so it must be defined before kCases: objects in one file are initialized in
// order of definition.
const std::string kNul("V\0", 2);

// The unit's limit counts characters, not bytes: eight two-byte characters (16 bytes) pass and
// nine are refused. For the rate, the least positive double still passes, while 1e999 overflows
// and is refused. When adding bytes as hex escapes, mind that an escape swallows all hex digits
// that follow it; "\xFFV" works because V is none.
const Case kCases[] = {
    {"NeitherGiven", {}, std::nullopt, ""},
    {"WholeRate", {"--sample-rate", "48000"}, 48000.0, ""},
    {"RateAfterEquals", {"--sample-rate=1e6"}, 1e6, ""},
    {"FractionalRate", {"--sample-rate", "+0.25"}, 0.25, ""},
    {"LeastRate",
     {"--sample-rate", "4.9406564584124654e-324"},
     std::numeric_limits<double>::denorm_min(),
     ""},
    {"LastRateKept", {"--sample-rate", "10", "--sample-rate", "20"}, 20.0, ""},
    {"ZeroRate", {"--sample-rate", "0"}, std::nullopt, "", "--sample-rate takes a finite number"},
    {"NegativeRate", {"--sample-rate", "-48000"}, std::nullopt, "", "not '-48000'"},
    {"InfiniteRate", {"--sample-rate", "inf"}, std::nullopt, "", "not 'inf'"},
    {"NanRate", {"--sample-rate", "nan"}, std::nullopt, "", "not 'nan'"},
    {"RateOverflows", {"--sample-rate", "1e999"}, std::nullopt, "", "not '1e999'"},
    {"RateWithUnit", {"--sample-rate", "48kHz"}, std::nullopt, "", "not '48kHz'"},
    {"EmptyRate", {"--sample-rate="}, std::nullopt, "", "not ''"},
    {"Volts", {"--unit", "V"}, std::nullopt, "V"},
    {"Microvolts", {"--unit", "µV"}, std::nullopt, "µV"},
    {"EightCharactersOfTwoBytes", {"--unit", "µµµµµµµµ"}, std::nullopt, "µµµµµµµµ"},
    {"FourByteCharacter", {"--unit", "m/s\xF0\x9D\x90\x80"}, std::nullopt, "m/s\xF0\x9D\x90\x80"},
    {"EmptyUnitIsNone", {"--unit="}, std::nullopt, ""},
    {"NineCharacters", {"--unit", "µµµµµµµµµ"}, std::nullopt, "", "at most 8 characters"},
    {"InvalidByte", {"--unit", "\xFFV"}, std::nullopt, "", "--unit takes"},
    {"CutSequence", {"--unit", "\xC2"}, std::nullopt, "", "--unit takes"},
    {"OverlongSlash", {"--unit", "\xC0\xAF"}, std::nullopt, "", "--unit takes"},
    {"OverlongThreeBytes", {"--unit", "\xE0\x80\xAF"}, std::nullopt, "", "--unit takes"},
    {"Surrogate", {"--unit", "\xED\xA0\x80"}, std::nullopt, "", "--unit takes"},
    {"AboveTheLastCodePoint", {"--unit", "\xF4\x90\x80\x80"}, std::nullopt, "", "--unit takes"},
    {"Tab", {"--unit", "V\t"}, std::nullopt, "", "--unit takes"},
    {"Nul", {"--unit", kNul}, std::nullopt, "", "--unit takes"},
    {"Delete", {"--unit", "V\x7F"}, std::nullopt, "", "--unit takes"},
    {"C1Control", {"--unit", "V\xC2\x85"}, std::nullopt, "", "--unit takes"},
    {"BothWithAStream",
     {"--trigger", "rising:0", "--samples", "100", "--sample-rate", "1e6", "--unit", "mV"},
     1e6,
     "mV"},
};

INSTANTIATE_TEST_SUITE_P(Lines, TimeOptionsTest, testing::ValuesIn(kCases), test_support::CaseName());

TEST(TimeOptions, GoWithInput)
{
    for (const std::string_view option : {"--sample-rate", "--unit"}) {
        // "1" can be read as a rate and as a unit alike, which leaves the absent --input as the
        // thing to complain about.
        const std::vector<std::string_view> arguments = {option, "1"};
        const CommandLine line = ParseCommandLine(arguments);
        EXPECT_EQ(line.command, Command::Error);
        // The whole message is compared here, unlike the pieces in the table, so it must name the
        // option that was given.
        EXPECT_EQ(line.error, std::string(option) + " goes with --input FILE");
    }
}

// The picture that --render writes has no time axis: the options change nothing there.
TEST(TimeOptions, AllowedWithRender)
{
    const std::vector<std::string_view> arguments = {"--render", "o.png", "--input",       "a.csv",
                                                     "--unit",   "V",     "--sample-rate", "100"};
    const CommandLine line = ParseCommandLine(arguments);
    EXPECT_EQ(line.command, Command::Render) << line.error;
}

}  // namespace
