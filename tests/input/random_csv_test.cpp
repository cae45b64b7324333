// Seeded random csv text against a simple model: the generator knows the lines it
// writes, and each value is what strtod (in the tests' C locale) makes of its text.
// Numbers come in every notation and precision printf and to_chars write; lines
// mix every separator, blank and comment lines, CR LF, empty values and words.

#include <gtest/gtest.h>

#include <array>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "read_events.h"

namespace {

using namespace input_test;

// Builds a csv text line by line beside the list of events it must yield, then feeds the text to a
// SweepReader in random pieces and compares the two. Write() appends to text and events in step,
// so the line number and byte count of an event are right only if it is recorded as soon as its
// line is complete. Its helpers share one generator, rng_, so a draw added, dropped or moved
// changes what a seed yields from there on. The test appends the End event itself, once the length
// of the text is final.
class Writer {
public:
    explicit Writer(std::uint32_t seed) : rng_(seed) {}

    // A random input and the events that it must yield (End not included).
    void Write(int lines, std::string& text, std::vector<ReadEvent>& events)
    {
        std::int64_t line = 1;
        if (Chance(0.5)) {
            text += "time, a; b" + LineEnd();
            ++line;
        }
        for (int i = 0; i < lines; ++i, ++line) {
            const std::size_t kind = Pick(10);
            if (kind == 0) {
                text += Blanks() + LineEnd();
            } else if (kind == 1) {
                text += Blanks() + "# " + Token(1) + ", x" + LineEnd();
            } else {
                std::vector<std::string> tokens;
                std::vector<double> values;
                // At least two values, so a line with one faulty word still holds a number, unlike
                // the header, which holds none.
                const std::size_t count = 2 + Pick(kind == 2 ? 600 : 20);
                for (std::size_t t = 0; t < count; ++t) {
                    tokens.push_back(Token(0));
                    values.push_back(std::strtod(tokens.back().c_str() + (tokens.back()[0] == '+'), nullptr));
                }
                std::string problem;
                const std::size_t faulty = Pick(count);
                const std::size_t placement = Pick(3);  // of the empty value: first, after `faulty`, last
                if (kind == 3) {
                    // The verdict is set by hand because strtod cannot give it: it reads "0x1" as
                    // hexadecimal and takes the start of "1.2.3". The entry in `values` goes stale
                    // here, but values are copied only for a line without a problem.
                    static const std::array<const char*, 7> kWords = {"x",   "1.2.3", "1e", "--1",
                                                                      "0x1", "5e3x",  "+-2"};
                    tokens[faulty] = kWords[Pick(kWords.size())];
                    problem = "'" + tokens[faulty] + "' is not a number";
                } else if (kind == 4) {
                    problem = "an empty value";
                }
                std::string body = Blanks();
                if (kind == 4 && placement == 0)
                    body += "," + Blanks();
                for (std::size_t t = 0; t < count; ++t) {
                    body += tokens[t];
                    if (t + 1 < count)
                        body +=
                            kind == 4 && placement == 1 && t == faulty ? "," + Blanks() + ";" : Separator();
                }
                // A separator at the end of the line leaves an empty value after it. Placement 1
                // needs this too when `faulty` is the last token: with count 5 and faulty 4, the
                // loop writes no separator after token 4, so the "," and ";" pair never appears.
                if (kind == 4 && (placement == 2 || (placement == 1 && faulty + 1 == count)))
                    body += Blanks() + ",";
                text += body + Blanks();
                ReadEvent e{problem.empty() ? Event::Sweep : Event::Malformed, line, {}, problem, 0};
                if (problem.empty())
                    e.values = values;
                // Only the last line may lack its line end; anywhere else the next line would run
                // into this one.
                const bool last = i + 1 == lines && Chance(0.5);
                if (!last)
                    text += LineEnd();
                // Taken after the line end is appended, since the count at an event includes it:
                // "1\n" gives 2, and CR LF adds two bytes.
                e.bytesRead = text.size();
                events.push_back(std::move(e));
            }
        }
    }

private:
    bool Chance(double p) { return std::bernoulli_distribution(p)(rng_); }
    // The bounds are inclusive, hence n - 1; `n` must be at least 1, or the subtraction wraps
    // around.
    std::size_t Pick(std::size_t n) { return std::uniform_int_distribution<std::size_t>(0, n - 1)(rng_); }

    std::string LineEnd() { return Chance(0.3) ? "\r\n" : "\n"; }
    std::string Blanks()
    {
        static const std::array<const char*, 5> kBlanks = {"", "", " ", "\t", " \t  "};
        return kBlanks[Pick(kBlanks.size())];
    }
    std::string Separator()
    {
        // No entry holds more than one comma or semicolon, so a separator by itself never makes an
        // empty value.
        static const std::array<const char*, 9> kSeparators = {",",   ",",     ";",  " ", "\t",
                                                               " , ", "\t;\t", "  ", ", "};
        return kSeparators[Pick(kSeparators.size())];
    }

    double Number()
    {
        switch (Pick(4)) {
        case 0:
            return std::uniform_real_distribution<double>(-2, 2)(rng_);
        case 1:
            return std::uniform_real_distribution<double>(-1e6, 1e6)(rng_);
        case 2:
            // Spans the exponents of a double, down to subnormals and to results that round to 0
            // or -0.
            return std::ldexp(std::uniform_real_distribution<double>(-1, 1)(rng_),
                              std::uniform_int_distribution<int>(-1074, 1024)(rng_));
        default:
            return static_cast<double>(std::uniform_int_distribution<int>(-1000, 1000)(rng_));
        }
    }

    // A number's text; `plain` leaves out the specials and the '+' sign.
    std::string Token(int plain)
    {
        if (plain == 0 && Chance(0.03)) {
            static const std::array<const char*, 6> kSpecials = {"nan", "inf", "-inf", "NaN", "-Inf", "INF"};
            return kSpecials[Pick(kSpecials.size())];
        }
        const double x = Number();
        std::array<char, 64> buffer{};
        switch (Pick(5)) {
        case 0: {
            const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), x);
            *result.ptr = '\0';
            break;
        }
        case 1:
            std::snprintf(buffer.data(), buffer.size(), "%.*g", static_cast<int>(1 + Pick(17)), x);
            break;
        case 2:
            // Rounding to few digits can change the value: 1.7e308 with precision 0 becomes
            // "2e+308", which strtod turns into infinity. The model therefore converts the text
            // and never uses `x`.
            std::snprintf(buffer.data(), buffer.size(), "%.*e", static_cast<int>(Pick(17)), x);
            break;
        case 3:
            std::snprintf(buffer.data(), buffer.size(), "%.*E", static_cast<int>(Pick(17)), x);
            break;
        default:
            // %f writes out every digit before the point, about 300 for 1e300; fmod keeps the text
            // under 20 characters, well within the buffer.
            std::snprintf(buffer.data(), buffer.size(), "%.*f", static_cast<int>(Pick(8)), std::fmod(x, 1e9));
            break;
        }
        std::string text = buffer.data();
        // A '+' before a '-' would make a word like "+-2", which is malformed.
        if (plain == 0 && text[0] != '-' && Chance(0.1))
            text = "+" + text;
        return text;
    }

    std::mt19937 rng_;
};

TEST(RandomCsv, YieldsTheModelsEventsWhateverTheCuts)
{
    for (std::uint32_t seed = 1; seed <= 60; ++seed) {
        Writer writer(seed);
        std::string text;
        std::vector<ReadEvent> expected;
        writer.Write(40, text, expected);
        expected.push_back(ReadEvent{Event::End, 0, {}, {}, text.size()});

        std::mt19937 rng(seed);
        // Seeds 30 and 60 give no cuts, so their text is fed whole; seed 29 gives 30 pieces, some
        // perhaps empty.
        const std::vector<ReadEvent> got =
            ReadCut(Format::Csv, 0, text, RandomCuts(text.size(), seed % 30, rng));
        // Must come first, as the loop indexes `expected` by the positions in `got`.
        ASSERT_EQ(got.size(), expected.size()) << "seed " << seed;
        for (std::size_t i = 0; i < got.size(); ++i) {
            const ReadEvent& e = expected[i];
            // NaN from strtod and from the reader need not share their bits.
            ASSERT_EQ(got[i].kind, e.kind) << "seed " << seed << " event " << i << ": " << got[i].problem;
            ASSERT_EQ(got[i].line, e.line) << "seed " << seed << " event " << i;
            ASSERT_EQ(got[i].problem, e.problem) << "seed " << seed << " line " << e.line;
            ASSERT_EQ(got[i].bytesRead, e.bytesRead) << "seed " << seed << " line " << e.line;
            ASSERT_EQ(got[i].values.size(), e.values.size()) << "seed " << seed << " line " << e.line;
            for (std::size_t j = 0; j < e.values.size(); ++j) {
                const double a = got[i].values[j];
                const double b = e.values[j];
                // 0 == -0 holds, so the sign is compared separately.
                ASSERT_TRUE((std::isnan(a) && std::isnan(b)) ||
                            (a == b && std::signbit(a) == std::signbit(b)))
                    << "seed " << seed << " line " << e.line << " value " << j << ": " << a << " instead of "
                    << b;
            }
        }
    }
}

}  // namespace
