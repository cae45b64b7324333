// The command line parser: every option, both value forms, and the ways a line
// can be wrong, as a table of named cases.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/command_line/command_line.h"
#include "support/case_name.h"

namespace {

// Rows of kCases fill this aggregate by position, so the order of the members matters. Members
// with a default may be left off the end of a row, but a row that sets a late one must spell out
// all those before it.
struct Case {
    const char* name;
    std::vector<std::string_view> arguments;
    Command command;
    // For Command::Error: a piece of the message. Otherwise the values expected.
    std::string error = {};
    // nullopt stands for an option that was not given, which differs from an empty name; the
    // parser refuses the latter.
    std::optional<std::string> palette = {};
    // 0 is expected both without --rate and for "unlimited", while a typed "0" is an error, so the
    // value alone does not tell the first two apart.
    std::int32_t rate = 0;
    std::string output = {};
    std::int32_t sweeps = 0;
    // Rows that leave this off also check that the parser falls back to 128 sweeps.
    TraceLife persistence = TraceLife::Sweeps128;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of Case.
// Without it a failure would print the raw bytes of the struct.
void PrintTo(const Case& c, std::ostream* out)
{
    *out << c.name;
}

class ParseCommandLineTest : public ::testing::TestWithParam<Case> {};

TEST_P(ParseCommandLineTest, GivesTheCommandAndItsValues)
{
    const Case& c = GetParam();
    const CommandLine line = ParseCommandLine(c.arguments);
    // Asserted, since the checks that follow depend on which command came back; the parser's own
    // message is shown when they differ.
    ASSERT_EQ(line.command, c.command) << (line.error.empty() ? "no error" : line.error);
    if (c.command == Command::Error) {
        // Only a piece of the message is compared, so its wording may change around that piece.
        // For errors the other values are not checked.
        EXPECT_NE(line.error.find(c.error), std::string::npos) << line.error;
        EXPECT_EQ(line.error.find('\n'), std::string::npos) << "one line: " << line.error;
        return;
    }
    EXPECT_EQ(line.error, "");
    // Every value is compared, not only the one a row is about, so an option that disturbs another
    // one shows up too.
    EXPECT_EQ(line.palette, c.palette);
    EXPECT_EQ(line.rate, c.rate);
    EXPECT_EQ(line.renderOutput, c.output);
    EXPECT_EQ(line.sweeps, c.sweeps);
    EXPECT_EQ(line.persistence, c.persistence);
}

// The valid lines come first, the refused ones after them. Several rows fix precedence: an error
// beats help, version beats help, and help beats render. In HelpWinsOverRender the output name is
// kept and the absent --sweeps is not reported, though the same line without --help is an error.
// Numbers for --rate end at 2147483647, the largest 32-bit signed value, and one more is refused.
// Persistence is matched as exact text: "0128" is refused, while the rate "0100" is read as 100.
const Case kCases[] = {
    {"NothingIsTheWindowAsBefore", {}, Command::Window},
    {"LongHelp", {"--help"}, Command::Help},
    {"ShortHelp", {"-h"}, Command::Help},
    {"QuestionMarkHelp", {"-?"}, Command::Help},
    {"LongVersion", {"--version"}, Command::Version},
    {"ShortVersion", {"-v"}, Command::Version},
    {"VersionWinsOverHelp", {"--help", "--version"}, Command::Version},
    {"HelpWinsOverRender", {"--render", "a.png", "--help"}, Command::Help, "", std::nullopt, 0, "a.png"},
    {"PaletteForTheWindow", {"--palette", "my.pal"}, Command::Window, "", "my.pal"},
    {"PaletteAfterEquals", {"--palette=dir/my.pal"}, Command::Window, "", "dir/my.pal"},
    {"PaletteValueMayStartWithADash", {"--palette", "-odd.pal"}, Command::Window, "", "-odd.pal"},
    {"RateNumber", {"--rate", "100"}, Command::Window, "", std::nullopt, 100},
    {"RateAfterEquals", {"--rate=10000"}, Command::Window, "", std::nullopt, 10000},
    {"RateUnlimited", {"--rate", "unlimited"}, Command::Window, "", std::nullopt, 0},
    {"RateLastOneCounts", {"--rate", "100", "--rate", "7"}, Command::Window, "", std::nullopt, 7},
    {"RateWithLeadingZero", {"--rate", "0100"}, Command::Window, "", std::nullopt, 100},
    {"RateLargest", {"--rate", "2147483647"}, Command::Window, "", std::nullopt, 2147483647},
    {"PaletteAndRate", {"--rate", "1000", "--palette", "p.pal"}, Command::Window, "", "p.pal", 1000},
    {"Render",
     {"--render", "out.png", "--sweeps", "5000"},
     Command::Render,
     "",
     std::nullopt,
     0,
     "out.png",
     5000},
    {"RenderOptionsInAnyOrder",
     {"--sweeps=1", "--palette", "p.pal", "--render=o.png"},
     Command::Render,
     "",
     "p.pal",
     0,
     "o.png",
     1},
    {"SweepsLargest",
     {"--render", "o.png", "--sweeps", "2147483647"},
     Command::Render,
     "",
     std::nullopt,
     0,
     "o.png",
     2147483647},
    {"DoubleDashEndsOptions", {"--"}, Command::Window},
    {"Persistence32", {"--persistence", "32"}, Command::Window, "", {}, 0, "", 0, TraceLife::Sweeps32},
    {"Persistence128", {"--persistence", "128"}, Command::Window, "", {}, 0, "", 0, TraceLife::Sweeps128},
    {"Persistence512", {"--persistence=512"}, Command::Window, "", {}, 0, "", 0, TraceLife::Sweeps512},
    {"Persistence2048", {"--persistence", "2048"}, Command::Window, "", {}, 0, "", 0, TraceLife::Sweeps2048},
    {"PersistenceInfinite",
     {"--persistence", "infinite"},
     Command::Window,
     "",
     {},
     0,
     "",
     0,
     TraceLife::Infinite},
    {"PersistenceLastOneCounts",
     {"--persistence", "infinite", "--persistence", "32"},
     Command::Window,
     "",
     {},
     0,
     "",
     0,
     TraceLife::Sweeps32},
    {"PersistenceWithRender",
     {"--render", "o.png", "--sweeps", "3", "--persistence", "2048"},
     Command::Render,
     "",
     std::nullopt,
     0,
     "o.png",
     3,
     TraceLife::Sweeps2048},

    {"UnknownLongOption", {"--colour"}, Command::Error, "unknown option '--colour'"},
    {"UnknownLongOptionWithValue", {"--colour=red"}, Command::Error, "unknown option '--colour'"},
    {"UnknownShortOption", {"-x"}, Command::Error, "unknown option '-x'"},
    {"CompactedShortOptions", {"-hv"}, Command::Error, "unknown option '-hv'"},
    {"SingleDashLongOption", {"-help"}, Command::Error, "unknown option '-help'"},
    {"UnknownWinsOverHelp", {"--help", "--colour"}, Command::Error, "unknown option"},
    {"PlainArgument", {"picture.pal"}, Command::Error, "unexpected argument 'picture.pal'"},
    {"LoneDash", {"-"}, Command::Error, "unexpected argument '-'"},
    {"ArgumentAfterDoubleDash", {"--", "--help"}, Command::Error, "unexpected argument '--help'"},
    {"HelpTakesNoValue", {"--help=yes"}, Command::Error, "'--help' takes no value"},
    {"PaletteWithoutValue", {"--palette"}, Command::Error, "'--palette' needs a value"},
    {"PaletteEmpty", {"--palette="}, Command::Error, "'--palette' needs a file name"},
    {"RenderEmpty", {"--render", "", "--sweeps", "3"}, Command::Error, "'--render' needs a file name"},
    {"RateWithoutValue", {"--rate"}, Command::Error, "'--rate' needs a value"},
    {"RateZero", {"--rate", "0"}, Command::Error, "not '0'"},
    {"RateNegative", {"--rate", "-5"}, Command::Error, "not '-5'"},
    {"RatePlusSign", {"--rate", "+5"}, Command::Error, "not '+5'"},
    {"RateFraction", {"--rate", "2.5"}, Command::Error, "not '2.5'"},
    {"RateWord", {"--rate", "fast"}, Command::Error, "not 'fast'"},
    {"RateUnlimitedInCapitals", {"--rate", "Unlimited"}, Command::Error, "not 'Unlimited'"},
    {"RateTooLarge", {"--rate", "2147483648"}, Command::Error, "not '2147483648'"},
    {"RateWithSpace", {"--rate", " 100"}, Command::Error, "not ' 100'"},
    {"SweepsZero", {"--render", "o.png", "--sweeps", "0"}, Command::Error, "not '0'"},
    {"SweepsNegative", {"--render", "o.png", "--sweeps=-1"}, Command::Error, "not '-1'"},
    {"SweepsWord", {"--render", "o.png", "--sweeps", "many"}, Command::Error, "not 'many'"},
    {"SweepsWithUnit", {"--render", "o.png", "--sweeps", "10k"}, Command::Error, "not '10k'"},
    {"SweepsExponent", {"--render", "o.png", "--sweeps", "1e5"}, Command::Error, "not '1e5'"},
    {"SweepsTooLarge", {"--render", "o.png", "--sweeps", "99999999999"}, Command::Error, "not '99999999999'"},
    {"SweepsEmpty", {"--render", "o.png", "--sweeps="}, Command::Error, "not ''"},
    {"SweepsWithoutValue", {"--render", "o.png", "--sweeps"}, Command::Error, "'--sweeps' needs a value"},
    {"RenderWithoutSweeps", {"--render", "o.png"}, Command::Error, "--render needs --sweeps"},
    {"SweepsWithoutRender", {"--sweeps", "10"}, Command::Error, "--sweeps goes with --render"},
    {"RateWithRender", {"--render", "o.png", "--sweeps", "3", "--rate", "100"}, Command::Error, "--rate"},
    {"PersistenceWithoutValue", {"--persistence"}, Command::Error, "'--persistence' needs a value"},
    {"PersistenceEmpty",
     {"--persistence="},
     Command::Error,
     "--persistence takes 32, 128, 512, 2048 or infinite, not ''"},
    {"PersistenceNotOffered", {"--persistence", "64"}, Command::Error, "not '64'"},
    {"PersistenceWithThousands", {"--persistence", "2,048"}, Command::Error, "not '2,048'"},
    {"PersistenceInCapitals", {"--persistence", "Infinite"}, Command::Error, "not 'Infinite'"},
    {"PersistenceWithLeadingZero", {"--persistence", "0128"}, Command::Error, "not '0128'"},
    {"PersistenceWord", {"--persistence", "long"}, Command::Error, "not 'long'"},
    {"PersistenceErrorWinsOverHelp", {"--help", "--persistence", "5"}, Command::Error, "not '5'"},
};

// Each row becomes a test of its own, so a new case needs only a new row.
INSTANTIATE_TEST_SUITE_P(Lines, ParseCommandLineTest, ::testing::ValuesIn(kCases), test_support::CaseName());

// --samples: every count from 1 to the most values of a sweep, both ends
// included (the documented upper bound is a count that works).
struct SamplesCase {
    const char* name;
    std::string_view value;
    // Set, it is the count the parser must deliver; the same field thus chooses which half of the
    // test runs.
    std::optional<std::size_t> samples;  // nullopt: refused
};

// Overloaded for this struct because the one for Case does not apply to it.
void PrintTo(const SamplesCase& c, std::ostream* out)
{
    *out << c.name;
}

class SamplesBoundTest : public ::testing::TestWithParam<SamplesCase> {};

TEST_P(SamplesBoundTest, TakesOneToTheMostValuesOfASweep)
{
    const SamplesCase& c = GetParam();
    // Only the last argument varies between the rows. The input and format options are the same
    // throughout, so a refusal must be due to the count, and an accepted line has an input
    // description to look into.
    const std::vector<std::string_view> arguments = {"--input", "a.f32",     "--format",
                                                     "f32",     "--samples", c.value};
    const CommandLine line = ParseCommandLine(arguments);
    if (!c.samples) {
        ASSERT_EQ(line.command, Command::Error);
        // Compared as a whole, unlike the pieces in kCases, because the bounds named in the
        // message are part of what is tested. The value is copied into a std::string so that it
        // can be joined with +.
        EXPECT_EQ(line.error,
                  "--samples takes a whole number from 1 to 1000000, not '" + std::string(c.value) + "'");
        return;
    }
    // Reading from an input is not a command of its own: the line still asks for the window.
    ASSERT_EQ(line.command, Command::Window) << line.error;
    // Guards the dereference below, as input is empty when the line describes none.
    ASSERT_TRUE(line.input);
    EXPECT_EQ(line.input->samples, *c.samples);
}

// Both ends of the range are tested from each side: 0 is refused and 1 taken, 1000000 is taken and
// 1000001 refused. A limit that is off by one therefore fails at least one row.
const SamplesCase kSamplesCases[] = {
    {"One", "1", 1},
    {"Two", "2", 2},
    {"OneBelowTheMost", "999999", 999999},
    {"TheMost", "1000000", 1000000},
    {"Zero", "0", std::nullopt},
    {"OneAboveTheMost", "1000001", std::nullopt},
};

INSTANTIATE_TEST_SUITE_P(Counts, SamplesBoundTest, ::testing::ValuesIn(kSamplesCases),
                         test_support::CaseName());

}  // namespace
