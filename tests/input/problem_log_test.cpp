// The limiter of messages about skipped lines, against a clock that the test
// sets: at most one message a second, the next one counting the problems held
// back since the last, each count its own.

#include <gtest/gtest.h>

#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "app/input/problem_log.h"

namespace {

using input::ProblemLog;
using std::chrono::milliseconds;

const ProblemLog::Clock::time_point kStart{std::chrono::hours(1)};

struct Report {
    int atMs;
    std::int64_t line;
};

struct Case {
    const char* name;
    std::vector<Report> reports;
    std::string messages;
};

void PrintTo(const Case& c, std::ostream* out)
{
    *out << c.name;
}

class ProblemLogTest : public ::testing::TestWithParam<Case> {};

TEST_P(ProblemLogTest, WritesAtMostOneMessageASecondCountingTheRest)
{
    std::ostringstream out;
    ProblemLog log(out);
    for (const Report& report : GetParam().reports)
        log.Report("data.csv", report.line, "an empty value", kStart + milliseconds(report.atMs));
    EXPECT_EQ(out.str(), GetParam().messages);
}

std::string Said(std::int64_t line, int held = 0)
{
    return "varnello: data.csv:" + std::to_string(line) + ": an empty value; skipped" +
           (held > 0 ? " (and " + std::to_string(held) + " more since the last message)" : "") + "\n";
}

// Reports at `first`, then every 100 ms for `count` in all, lines from `line` on.
std::vector<Report> Every100Ms(int first, int count, std::int64_t line)
{
    std::vector<Report> reports;
    reports.reserve(static_cast<std::size_t>(count));
    for (int n = 0; n < count; ++n)
        reports.push_back({first + 100 * n, line + n});
    return reports;
}

std::vector<Report> Joined(const std::vector<std::vector<Report>>& parts)
{
    std::vector<Report> all;
    for (const auto& part : parts)
        all.insert(all.end(), part.begin(), part.end());
    return all;
}

const Case kCases[] = {
    {"OneProblem", {{0, 17}}, Said(17)},
    {"TwoASecondApart", {{0, 17}, {1000, 90}}, Said(17) + Said(90)},
    {"TheSecondWithinTheSecondIsHeld", {{0, 17}, {999, 90}}, Said(17)},
    {"HeldProblemsAreCountedInTheNextMessage", {{0, 1}, {300, 2}, {600, 3}, {1000, 4}}, Said(1) + Said(4, 2)},
    // A steady stream, ten a second: every message counts the nine of its own
    // second, not all since the first.
    {"EachCountStartsAfresh", Every100Ms(0, 31, 1), Said(1) + Said(11, 9) + Said(21, 9) + Said(31, 9)},
    // After a message with a count, a quiet spell, then one problem alone: no count.
    {"AMessageAfterACountedOneHasNoTail", Joined({Every100Ms(0, 11, 1), {{5000, 50}}, {{9000, 60}}}),
     Said(1) + Said(11, 9) + Said(50) + Said(60)},
    {"AHeldProblemIsSaidWithTheNextOneEvenMuchLater", {{0, 1}, {10, 2}, {60000, 3}}, Said(1) + Said(3, 1)},
};

INSTANTIATE_TEST_SUITE_P(Cases, ProblemLogTest, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Random times against the plain model: a problem is said when it comes a
// second or more after the last one said, with the count of those held since.
TEST(ProblemLogRandomTest, AgreesWithThePlainModel)
{
    std::mt19937 random(20261218);
    for (int round = 0; round < 50; ++round) {
        std::ostringstream out;
        ProblemLog log(out);
        std::string expected;
        std::int64_t at = 0;
        std::int64_t lastSaid = -1;
        int held = 0;
        for (std::int64_t line = 1; line <= 200; ++line) {
            at += static_cast<std::int64_t>(random() % 400);
            log.Report("data.csv", line, "an empty value", kStart + milliseconds(at));
            if (lastSaid < 0 || at - lastSaid >= 1000) {
                expected += Said(line, held);
                lastSaid = at;
                held = 0;
            } else {
                ++held;
            }
        }
        ASSERT_EQ(out.str(), expected) << "round " << round;
    }
}

}  // namespace
