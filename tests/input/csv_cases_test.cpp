// csv inputs and the events they yield, each read whole and cut into pieces of
// every small size and at random places: the events must not depend on the cuts.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "read_events.h"
#include "support/case_name.h"

namespace {

using namespace input_test;

constexpr double kInf = std::numeric_limits<double>::infinity();
// Not constexpr like kInf, because std::nan is a run-time function before C++23.
const double kNaN = std::nan("");

// A Sweep of `values` from line `line`, or Malformed at `line` when `problem` is set.
struct Expected {
    std::int64_t line;
    std::vector<double> values;
    std::optional<std::string> problem = std::nullopt;
};

// `problem` is the whole expected message, compared exactly. In the case of 50 x's the quoted
// value is cut to 40 characters: 37 of them and "...".
Expected Bad(std::int64_t line, std::string problem)
{
    return {line, {}, std::move(problem)};
}

struct CsvCase {
    const char* name;
    // A std::string can hold a NUL byte if its length is given. "1\n2\0003\n" is 6 bytes, because
    // an octal escape takes at most three digits and the 3 after it stays a character of its own.
    std::string input;
    std::vector<Expected> events;
};

// Equal, or both NaN; -0 differs from 0.
bool SameValue(double a, double b)
{
    // NaN is unequal to itself and 0 == -0 is true, so == alone would reject an expected NaN and
    // let a lost minus sign pass.
    return (std::isnan(a) && std::isnan(b)) || (a == b && std::signbit(a) == std::signbit(b));
}

// `expected` leaves out the closing End event, hence the + 1. The size check is an ASSERT because
// the loop indexes `got` by the positions of `expected`.
void ExpectEvents(const std::vector<ReadEvent>& got, const std::vector<Expected>& expected)
{
    ASSERT_EQ(got.size(), expected.size() + 1) << "events and End";
    EXPECT_EQ(got.back().kind, Event::End);
    for (std::size_t i = 0; i < expected.size(); ++i) {
        const Expected& want = expected[i];
        const ReadEvent& e = got[i];
        EXPECT_EQ(e.line, want.line) << "event " << i;
        if (want.problem) {
            EXPECT_EQ(e.kind, Event::Malformed) << "event " << i;
            EXPECT_EQ(e.problem, *want.problem) << "event " << i;
            // A malformed line has no expected values, so the value checks are skipped.
            continue;
        }
        EXPECT_EQ(e.kind, Event::Sweep) << "event " << i << ": " << e.problem;
        // Stops here on a difference in length, as the loop below would otherwise read past the
        // end of the shorter list.
        ASSERT_EQ(e.values.size(), want.values.size()) << "event " << i;
        for (std::size_t j = 0; j < want.values.size(); ++j)
            EXPECT_TRUE(SameValue(e.values[j], want.values[j]))
                << "event " << i << " value " << j << ": " << e.values[j] << " instead of " << want.values[j];
    }
}

// "0.555...5" of `chars` characters: 5/9 to the nearest double.
std::string Fives(std::size_t chars)
{
    // `chars` includes the "0.", so Fives(1000) has 998 fives, and `chars` must be at least 2 or
    // the subtraction wraps round. That is far more digits than a double holds, so the text and
    // 5.0 / 9.0 round to the same value.
    return "0." + std::string(chars - 2, '5');
}

// Lines count from 1, and blank and comment lines count although they yield no event. The first
// content line is dropped as a header when none of its values is a number: "time,volts" goes, but
// "t,1" is data and reports 't'. The first problem decides what is said of a line, so "x,,y"
// reports 'x' and "1,,x" the empty value.
const std::vector<CsvCase>& Cases()
{
    // Numbers out of range become infinity or a zero that keeps its sign, not problems. The
    // exponent alone does not decide: 1 with 400 zeros and e-90 is about 1e310, above the largest
    // double (about 1.8e308), and a 1 after 400 decimal zeros with e70 is 1e-331, far below the
    // smallest (about 4.9e-324). Likewise 2e-324 is less than half of that smallest value and
    // rounds to 0.
    static const std::vector<CsvCase> cases = {
        {"one line", "1,2,3\n", {{1, {1, 2, 3}}}},
        {"last line without a line end", "1,2\n3", {{1, {1, 2}}, {2, {3}}}},
        {"empty input", "", {}},
        {"only line ends", "\n\n\n", {}},
        {"separators of every kind", "1;2 3\t4,5\n", {{1, {1, 2, 3, 4, 5}}}},
        {"runs of blanks around separators", "1 ,2;  3 \t, 4\t\t5  ;\t6\n", {{1, {1, 2, 3, 4, 5, 6}}}},
        {"blanks at either end of a line", " \t 1 2 \t\n", {{1, {1, 2}}}},
        {"CRLF line ends", "1,2\r\n3\r\n", {{1, {1, 2}}, {2, {3}}}},
        {"CRLF after blanks, blank and comment lines", "\r\n  \r\n# a\r\n1 \r\n", {{4, {1}}}},
        {"CR at the end of the input", "1\n2\r", {{1, {1}}, {2, {2}}}},
        {"CR inside a line", "0\n1\r2\n3\n", {{1, {0}}, Bad(2, "'1\r2' is not a number"), {3, {3}}}},
        {"CR before CR LF", "0\n1\r\r\n", {{1, {0}}, Bad(2, "'1\r' is not a number")}},
        {"blank and comment lines count as lines",
         "\n  \n# x,y\n\t# indented\n1\n\n2\n#\n",
         {{5, {1}}, {7, {2}}}},
        {"header skipped", "time,volts\n1,2\n", {{2, {1, 2}}}},
        {"header after blanks and comments", "# made by hand\n\n t ; v \n1\n", {{4, {1}}}},
        {"header of separators only", ",,\n1\n", {{2, {1}}}},
        {"only a header", "a b c", {}},
        {"a header only on the first content line",
         "t,v\n1\nt,v\n",
         {{2, {1}}, Bad(3, "'t' is not a number")}},
        {"a first line with a number is data", "t,1\n2\n", {Bad(1, "'t' is not a number"), {2, {2}}}},
        {"a first line with a number after a problem", "a,,1\n", {Bad(1, "'a' is not a number")}},
        {"a first line with nan is data", "nan,x\n", {Bad(1, "'x' is not a number")}},
        {"a first line of good numbers", "1\nt\n", {{1, {1}}, Bad(2, "'t' is not a number")}},
        {"nan and infinities in any case",
         "nan,inf,-inf,NaN,INF,-Inf,+inf\n",
         {{1, {kNaN, kInf, -kInf, kNaN, kInf, -kInf, kInf}}}},
        {"the other spellings of from_chars",
         "infinity -nan nan(7) -INFINITY\n",
         {{1, {kInf, kNaN, kNaN, -kInf}}}},
        {"decimal and exponent notation",
         "0.25 -1.5 1e3 2.5E-1 -7e+2 3. .5 -0 0012\n",
         {{1, {0.25, -1.5, 1000, 0.25, -700, 3, 0.5, -0.0, 12}}}},
        {"one plus sign", "+1,+.5,+1e2,+0\n", {{1, {1, 0.5, 100, 0}}}},
        {"two signs",
         "1\n++1\n+-1\n--1\n-+1\n",
         {{1, {1}},
          Bad(2, "'++1' is not a number"),
          Bad(3, "'+-1' is not a number"),
          Bad(4, "'--1' is not a number"),
          Bad(5, "'-+1' is not a number")}},
        {"a plus sign alone",
         "1\n+\n1 +\n",
         {{1, {1}}, Bad(2, "'+' is not a number"), Bad(3, "'+' is not a number")}},
        {"not numbers",
         "1\n1.2.3\n0x10\n1e\n1,2x\n.\ne5\n1#\n",
         {{1, {1}},
          Bad(2, "'1.2.3' is not a number"),
          Bad(3, "'0x10' is not a number"),
          Bad(4, "'1e' is not a number"),
          Bad(5, "'2x' is not a number"),
          Bad(6, "'.' is not a number"),
          Bad(7, "'e5' is not a number"),
          Bad(8, "'1#' is not a number")}},
        {"a comment after values", "1 # two\n", {Bad(1, "'#' is not a number")}},
        {"a long non-number is shown cut",
         "1\n" + std::string(50, 'x') + "\n",
         {{1, {1}}, Bad(2, "'" + std::string(37, 'x') + "...' is not a number")}},
        {"too large and too small",
         "1e400,-1e400,1e-400,-1e-400,1.8e308,2e-324,0.000001e-320\n",
         {{1, {kInf, -kInf, 0.0, -0.0, kInf, 0.0, 0.0}}}},
        {"exponents beyond any integer",
         "1e99999999999999999999999,5e-99999999999999999999999,0e999999999999\n",
         {{1, {kInf, 0.0, 0.0}}}},
        {"out of range by the digits before the point",
         "1" + std::string(400, '0') + ".5e-90," + "0." + std::string(400, '0') + "1e70\n",
         {{1, {kInf, 0.0}}}},
        {"extremes inside the range",
         "4.9e-324,1.7976931348623157e308,2.2250738585072014e-308\n",
         {{1,
           {std::numeric_limits<double>::denorm_min(), std::numeric_limits<double>::max(),
            std::numeric_limits<double>::min()}}}},
        {"lines of different lengths", "1\n1,2,3,4\n5,6\n", {{1, {1}}, {2, {1, 2, 3, 4}}, {3, {5, 6}}}},
        {"empty values",
         "1\n1,,2\n,1\n1,\n1;;2\n1, ,2\n1,;2\n 1 , \n;\n",
         {{1, {1}},
          Bad(2, "an empty value"),
          Bad(3, "an empty value"),
          Bad(4, "an empty value"),
          Bad(5, "an empty value"),
          Bad(6, "an empty value"),
          Bad(7, "an empty value"),
          Bad(8, "an empty value"),
          Bad(9, "an empty value")}},
        {"an empty value before CR LF", "1\n1,\r\n2", {{1, {1}}, Bad(2, "an empty value"), {3, {2}}}},
        {"the first problem of a line is reported",
         "1\nx,,y\n1,,x\n",
         {{1, {1}}, Bad(2, "'x' is not a number"), Bad(3, "an empty value")}},
        {"a value of 1000 characters",
         Fives(1000) + "\n" + Fives(1000) + "\r\n",
         {{1, {5.0 / 9.0}}, {2, {5.0 / 9.0}}}},
        {"a value of 1001 characters",
         "1\n" + Fives(1001) + ",2\n3\n",
         {{1, {1}}, Bad(2, "a value of more than 1000 characters"), {3, {3}}}},
        {"a non-number of 1001 characters",
         "1\n2," + std::string(1001, 'x') + "\n",
         {{1, {1}}, Bad(2, "a value of more than 1000 characters")}},
        {"an over-long first value is no number of a header", std::string(1001, '1') + "\n1\n", {{2, {1}}}},
        {"a NUL byte in a value",
         std::string("1\n2\0003\n", 6),
         {{1, {1}}, Bad(2, std::string("'2\0003' is not a number", 21))}},
    };
    return cases;
}

void PrintTo(const CsvCase& c, std::ostream* out)
{
    *out << c.name;
}

class CsvCases : public testing::TestWithParam<CsvCase> {};

TEST_P(CsvCases, YieldTheExpectedEvents)
{
    // The 0 stands where the f32 tests pass their samples per record; csv lines may differ in
    // length.
    ExpectEvents(ReadWhole(Format::Csv, 0, GetParam().input), GetParam().events);
}

TEST_P(CsvCases, YieldTheSameEventsWhateverTheCuts)
{
    // Takes the same inputs as the test above, so a failure here alone points to the handling of
    // cuts.
    ExpectSameEventsWhateverTheCuts(Format::Csv, 0, GetParam().input, 17, 40, 1234);
}

INSTANTIATE_TEST_SUITE_P(Csv, CsvCases, testing::ValuesIn(Cases()), test_support::CaseName());

// Lines of many values: the limit is on the count, and a line beyond it is
// malformed without ending the reading.
struct LongLine {
    const char* name;
    std::size_t values;
    // True when the long line must yield a problem in place of its values.
    bool malformed;
};

void PrintTo(const LongLine& c, std::ostream* out)
{
    *out << c.name;
}

class CsvLongLines : public testing::TestWithParam<LongLine> {};

TEST_P(CsvLongLines, AreReadUpToTheLimit)
{
    const LongLine& c = GetParam();
    // A good line before the long one and another after it show that neither is disturbed by it.
    std::string input = "1\n";
    for (std::size_t i = 0; i < c.values; ++i)
        input += (i % 2 == 0 ? "0.5," : "-2;");
    // Overwrites the last separator. Left in place, it would make an empty value at the end of the
    // line, which is a problem of its own.
    input.back() = '\n';
    input += "7\n";

    // An ASSERT that fails in here leaves only the lambda, not the test, so the comparisons after
    // the call still run.
    const auto check = [&](const std::vector<ReadEvent>& events) {
        // Three lines and End: a line over the limit still gives exactly one event.
        ASSERT_EQ(events.size(), 4u);
        EXPECT_EQ(events[0].values, std::vector<double>{1});
        EXPECT_EQ(events[1].line, 2);
        if (c.malformed) {
            EXPECT_EQ(events[1].kind, Event::Malformed);
            EXPECT_EQ(events[1].problem, "more than 1000000 values");
        } else {
            ASSERT_EQ(events[1].kind, Event::Sweep);
            ASSERT_EQ(events[1].values.size(), c.values);
            for (std::size_t i = 0; i < c.values; ++i)
                ASSERT_EQ(events[1].values[i], i % 2 == 0 ? 0.5 : -2.0) << i;
        }
        EXPECT_EQ(events[2].line, 3);
        EXPECT_EQ(events[2].values, std::vector<double>{7});
    };
    const std::vector<ReadEvent> whole = ReadWhole(Format::Csv, 0, input);
    check(whole);
    // The constant seed gives the same sequence of numbers in each run, so a failure can be
    // repeated.
    std::mt19937 rng(77);
    // `whole` has just been checked value by value, so the cut readings need only equal it.
    EXPECT_EQ(ReadCut(Format::Csv, 0, input, RandomCuts(input.size(), 300, rng)), whole);
    EXPECT_EQ(ReadCut(Format::Csv, 0, input, EverySize(input.size(), 7)), whole);
}

INSTANTIATE_TEST_SUITE_P(Csv, CsvLongLines,
                         testing::Values(LongLine{"one million values", 1'000'000, false},
                                         LongLine{"one million and one values", 1'000'001, true},
                                         LongLine{"two million values", 2'000'000, true}),
                         test_support::CaseName());

}  // namespace
