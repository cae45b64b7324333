// csv streams and the instants and malformed lines they yield, each read whole,
// one byte at a time, in pieces of every small size and at random places: the
// items must not depend on the cuts.

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "app/stream/csv_instant_reader.h"
#include "stream_events.h"
#include "support/case_name.h"

namespace {

using namespace stream_test;
using stream::ChannelPick;
using stream::CsvInstantReader;

constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// Picks: the drawn and the watched channel, 0-based.
constexpr ChannelPick kFirst{0, 0};
// Messages count channels from 1, these picks from 0: with kDrawThird, whose index is 2, a line
// with too few fields is reported as lacking channel 3.
constexpr ChannelPick kDrawSecond{1, 0};
constexpr ChannelPick kDrawThird{2, 0};
constexpr ChannelPick kWatchSecond{0, 1};
constexpr ChannelPick kBothSecond{1, 1};

struct CsvCase {
    const char* name;
    ChannelPick pick;
    std::string input;
    // In stream order: instants as (watched, drawn), malformed lines as Bad(line number, message),
    // with lines counted from 1. A message shows valid UTF-8 as it is, stray and control bytes as
    // \x escapes, and a field of 50 characters as its first 37 and three dots.
    std::vector<Item> items;
};

// "0.555...5" of `chars` characters: 5/9 to the nearest double.
std::string Fives(std::size_t chars)
{
    // The leading "0." counts towards chars, so Fives(5) is 0.555. With chars below 2 the unsigned
    // subtraction would wrap to a huge length.
    return "0." + std::string(chars - 2, '5');
}

// The list is built at the first call, so it is ready whenever the registration of the tests asks
// for it.
const std::vector<CsvCase>& Cases()
{
    static const std::vector<CsvCase> cases = {
        // Fields.
        {"one column", kFirst, "1\n2\n3\n", {Instant(1), Instant(2), Instant(3)}},
        {"last line without a line end", kFirst, "1\n2", {Instant(1), Instant(2)}},
        {"empty input", kFirst, "", {}},
        {"only line ends", kFirst, "\n\n\n", {}},
        {"commas", kDrawSecond, "1,2\n3,4\n", {Instant(1, 2), Instant(3, 4)}},
        {"semicolons", kDrawSecond, "1;2\n", {Instant(1, 2)}},
        {"tabs", kDrawSecond, "1\t2\n", {Instant(1, 2)}},
        {"mixed separators", kDrawThird, "1,2;3\t4\n", {Instant(1, 3)}},
        {"the watched channel after the drawn", kWatchSecond, "1,2\n", {Instant(2, 1)}},
        {"watched and drawn the same", kBothSecond, "1,2\n", {Instant(2, 2)}},
        {"a one-column file has one channel", kDrawSecond, "5\n", {Bad(1, "1 value, but channel 2 is used")}},
        {"two separators make an empty field", kDrawSecond, "1,,3\n", {Bad(1, "an empty value")}},
        {"an empty field that is not used", kDrawThird, "1,,3\n", {Instant(1, 3)}},
        {"an empty last field", kDrawSecond, "1,\n", {Bad(1, "an empty value")}},
        {"an empty first field", kDrawSecond, "1,2\n,2\n", {Instant(1, 2), Bad(2, "an empty value")}},
        {"a field of spaces is empty",
         kDrawSecond,
         "1,2\n1, ,2\n",
         {Instant(1, 2), Bad(2, "an empty value")}},
        {"spaces around fields", kDrawSecond, "  1 ,  2  \n", {Instant(1, 2)}},
        {"spaces around tab-separated fields", kDrawSecond, "1 \t 2\n", {Instant(1, 2)}},
        {"spaces inside a field", kFirst, "1 2,3\n", {Bad(1, "'1 2' is not a number")}},
        {"a line cut at spaces", kDrawThird, "  1   2  3  \n", {Instant(1, 3)}},
        {"lines cut at spaces and at commas",
         kDrawSecond,
         "1 2\n3,4\n5   6\n",
         {Instant(1, 2), Instant(3, 4), Instant(5, 6)}},
        {"a field not used is not read", kFirst, "1,abc\n2 x\n", {Instant(1), Instant(2)}},
        {"fields beyond the pick are not read", kDrawSecond, "1,2,,x\n", {Instant(1, 2)}},
        {"too few fields", kDrawThird, "1,2\n", {Bad(1, "2 values, but channel 3 is used")}},
        {"too few fields cut at spaces",
         kWatchSecond,
         "1 2\n3\n",
         {Instant(2, 1), Bad(2, "1 value, but channel 2 is used")}},
        {"the earlier field's problem first",
         kWatchSecond,
         "1,2\ny,x\n",
         {Instant(2, 1), Bad(2, "'y' is not a number")}},
        {"the watched field's problem",
         kDrawSecond,
         "1,2\nx,3\n1,y\n",
         {Instant(1, 2), Bad(2, "'x' is not a number"), Bad(3, "'y' is not a number")}},
        {"a malformed line between instants",
         kFirst,
         "1\n2\nx\n3\n",
         {Instant(1), Instant(2), Bad(3, "'x' is not a number"), Instant(3)}},

        // Blank lines, comments, the header, line ends.
        {"blank lines", kFirst, "\n   \n\t \n1\n\nx\n", {Instant(1), Bad(6, "'x' is not a number")}},
        {"comment lines", kFirst, "# a,b\n  # c\n1\n#x\nx\n", {Instant(1), Bad(5, "'x' is not a number")}},
        {"a header", kDrawSecond, "time,volts\n1,2\n", {Instant(1, 2)}},
        {"a header with an empty field", kDrawSecond, "a,,b\n1,2\n", {Instant(1, 2)}},
        {"a header with fewer fields", kDrawThird, "t\n1,2,3\n", {Instant(1, 3)}},
        {"a header cut at spaces", kFirst, "time volts\n1 2\n", {Instant(1)}},
        {"a header after comments and blanks", kDrawSecond, "# c\n\nt,v\n1,2\n", {Instant(1, 2)}},
        {"a first line with a number is no header", kFirst, "a,1\n", {Bad(1, "'a' is not a number")}},
        {"only the first line may be a header",
         kFirst,
         "1\na,b\n",
         {Instant(1), Bad(2, "'a' is not a number")}},
        {"the first line that is not skipped decides", kFirst, "a\nb\n", {Bad(2, "'b' is not a number")}},
        {"a value too long to read makes no number", kFirst, Fives(1001) + "\n1\n", {Instant(1)}},
        {"crlf", kDrawSecond, "1,2\r\n3,4\r\n", {Instant(1, 2), Instant(3, 4)}},
        {"crlf after a header", kDrawSecond, "a,b\r\n1,2\r\n", {Instant(1, 2)}},
        {"crlf on a blank line", kFirst, "1\r\n \r\nx\r\n", {Instant(1), Bad(3, "'x' is not a number")}},
        {"cr at the end of the input", kDrawSecond, "1,2\r", {Instant(1, 2)}},
        {"cr inside a field", kFirst, "1\n1\r2\n", {Instant(1), Bad(2, "'1\\x0d2' is not a number")}},
        {"line numbers count every line end",
         kFirst,
         "\n\n#c\n1\n\nbad\n",
         {Instant(1), Bad(6, "'bad' is not a number")}},
        {"a last line without a line end is numbered",
         kFirst,
         "1\n\nbad",
         {Instant(1), Bad(3, "'bad' is not a number")}},

        // Numbers.
        {"nan and infinities",
         kFirst,
         "nan\ninf\n-inf\nNaN\nINFINITY\n-Inf\n",
         {Instant(kNaN), Instant(kInf), Instant(-kInf), Instant(kNaN), Instant(kInf), Instant(-kInf)}},
        {"a leading plus", kDrawSecond, "+1.5,+inf\n", {Instant(1.5, kInf)}},
        {"plus minus is no number", kFirst, "1\n+-1\n", {Instant(1), Bad(2, "'+-1' is not a number")}},
        {"exponents", kFirst, "1e3\n-2.5E-1\n.5\n", {Instant(1000), Instant(-0.25), Instant(0.5)}},
        {"too large and too small",
         kFirst,
         "1e400\n-1e400\n1e-400\n-1e-400\n",
         {Instant(kInf), Instant(-kInf), Instant(0.0), Instant(-0.0)}},
        {"a value of 1000 characters", kFirst, Fives(1000) + "\n", {Instant(5.0 / 9)}},
        {"a value of 1001 characters",
         kFirst,
         "1\n" + Fives(1001) + "\n",
         {Instant(1), Bad(2, "a value of more than 1000 characters")}},
        {"hex is no number", kFirst, "1\n0x10\n", {Instant(1), Bad(2, "'0x10' is not a number")}},

        // What a message shows of a field.
        {"bytes that are not UTF-8 escaped",
         kFirst,
         "1\n\x93x\xff\n",
         {Instant(1), Bad(2, "'\\x93x\\xff' is not a number")}},
        {"control bytes escaped",
         kFirst,
         std::string("1\na\x01\x7f\x00z\n", 8),
         {Instant(1), Bad(2, R"('a\x01\x7f\x00z' is not a number)")}},
        {"UTF-8 shown",
         kFirst,
         "1\n\xc3\xa9t\xc3\xa9\n",
         {Instant(1), Bad(2, "'\xc3\xa9t\xc3\xa9' is not a number")}},
        {"a truncated UTF-8 character escaped",
         kFirst,
         "1\n\xe2\x82x\n",
         {Instant(1), Bad(2, "'\\xe2\\x82x' is not a number")}},
        {"an overlong UTF-8 form escaped",
         kFirst,
         "1\n\xc0\xafx\n",
         {Instant(1), Bad(2, "'\\xc0\\xafx' is not a number")}},
        {"a long field cut",
         kFirst,
         "1\n" + std::string(50, 'w') + "\n",
         {Instant(1), Bad(2, "'" + std::string(37, 'w') + "...' is not a number")}},
    };
    return cases;
}

class CsvCases : public testing::TestWithParam<CsvCase> {};

TEST_P(CsvCases, YieldTheSameItemsWhateverTheCuts)
{
    const CsvCase& c = GetParam();
    // The list that comes back is held against the case, so a wrong item is caught even where the
    // cuts make no difference.
    const std::vector<Item> items = ReadWhateverTheCuts(CsvInstantReader(c.pick), c.input, 8, 20, 7);
    EXPECT_EQ(items, c.items);
}

INSTANTIATE_TEST_SUITE_P(Cases, CsvCases, testing::ValuesIn(Cases()), test_support::CaseName());

// Lines near and beyond the longest that is kept: each is read, or skipped as
// malformed to its end, and the lines after it are read as usual.
struct LongLineCase {
    const char* name;
    std::string input;
    std::vector<Item> items;
};

// Taken from the reader, so the cases below stay at the limit if it is changed.
constexpr std::size_t kMax = CsvInstantReader::kMaxLineBytes;
const std::string kTooLong = "a line of more than " + std::to_string(kMax) + " bytes";

const std::vector<LongLineCase>& LongLineCases()
{
    // The line end does not count towards the length: "2" and kMax - 1 spaces make exactly kMax
    // bytes and read as 2, and one more space makes the line malformed. Passing the limit does not
    // settle it alone, since blank and comment lines beyond kMax are skipped in silence: after
    // kMax + 1 spaces the verdict waits for what follows, and a 5 there makes the line malformed.
    // A first line that is too long is reported, and the x after it can no longer be a header.
    static const std::vector<LongLineCase> cases = {
        {"a line of the longest length",
         "1\n2" + std::string(kMax - 1, ' ') + "\n3\n",
         {Instant(1), Instant(2), Instant(3)}},
        {"one byte longer",
         "1\n2" + std::string(kMax, ' ') + "\n3\n",
         {Instant(1), Bad(2, kTooLong), Instant(3)}},
        {"a long last line without a line end",
         "1\n" + std::string(kMax + 5, 'x'),
         {Instant(1), Bad(2, kTooLong)}},
        {"a long first line is no header",
         std::string(kMax + 1, 'x') + "\nx\n",
         {Bad(1, kTooLong), Bad(2, "'x' is not a number")}},
        {"a long blank line", "1\n" + std::string(kMax + 1, ' ') + "\n3\n", {Instant(1), Instant(3)}},
        {"a long comment line", "1\n  #" + std::string(kMax, 'c') + "\n3\n", {Instant(1), Instant(3)}},
        {"a long blank start, then a value",
         "1\n" + std::string(kMax + 1, ' ') + "5\n3\n",
         {Instant(1), Bad(2, kTooLong), Instant(3)}},
    };
    return cases;
}

class LongLines : public testing::TestWithParam<LongLineCase> {};

TEST_P(LongLines, AreReadOrSkippedWhateverTheCuts)
{
    const LongLineCase& c = GetParam();
    // Const, so each reading below starts from the same unfed reader, with no line count or header
    // decision left over.
    const CsvInstantReader fresh(kFirst);
    const std::vector<Item> whole = ReadCut(fresh, c.input, {});
    // The uncut reading is held against the expected items and the cut readings against the uncut
    // one, so a failure tells a wrong item from a dependence on the cuts.
    EXPECT_EQ(whole, c.items);
    EXPECT_EQ(ReadCut(fresh, c.input, EverySize(c.input.size(), 1)), whole) << "one byte at a time";
    EXPECT_EQ(ReadCut(fresh, c.input, EverySize(c.input.size(), 4096)), whole) << "pieces of 4096 bytes";
    // The fixed seed gives the same splits in each run, so a failure can be repeated.
    std::mt19937 rng(11);
    for (int split = 0; split < 5; ++split)
        EXPECT_EQ(ReadCut(fresh, c.input, RandomCuts(c.input.size(), 6, rng)), whole)
            << "random split " << split;
}

INSTANTIATE_TEST_SUITE_P(Cases, LongLines, testing::ValuesIn(LongLineCases()), test_support::CaseName());

// Blocks: instants are handed over at most kMaxInstants at a time, in order,
// and a block is handed over before a malformed line.
TEST(CsvBlocks, HoldAtMostTheirSizeAndKeepOrder)
{
    // Two full blocks of 4096 and 10 more make 8202 values, so at least three blocks are needed
    // even without the malformed line.
    constexpr std::size_t kCount = stream::InstantBlock::kMaxInstants * 2 + 10;
    // One value a line, equal to its index, with the line x put in after the value 5000. The first
    // line, 0, is a number, so it is not taken for a header.
    std::string input;
    for (std::size_t i = 0; i < kCount; ++i)
        input += std::to_string(i) + (i == 5000 ? "\nx\n" : "\n");
    CsvInstantReader reader(kFirst);
    reader.Feed(input);
    // The whole input is fed and finished before the first Next, so the block limit has to come
    // from the reader and not from small pieces.
    reader.Finish();
    std::vector<std::size_t> blocks;
    // Counts on across the blocks, so a value lost, repeated or out of order at a block's edge
    // fails the comparison.
    double next = 0;
    for (ReadEvent e = reader.Next(); e != ReadEvent::End; e = reader.Next()) {
        if (e == ReadEvent::Malformed) {
            EXPECT_EQ(next, 5001) << "the malformed line after the instants before it";
            // A 0 marks the place of the malformed line among the block sizes.
            blocks.push_back(0);
            continue;
        }
        // An event that is neither of the two ends the test here, since going on could loop
        // without end.
        ASSERT_EQ(e, ReadEvent::Instants);
        // With kFirst the watched and the drawn channel are one, so both views must point at the
        // same data, and checking the watched values covers the drawn ones.
        EXPECT_EQ(reader.Watched().data(), reader.Drawn().data()) << "one channel, one storage";
        for (const double v : reader.Watched())
            EXPECT_EQ(v, next++);
        blocks.push_back(reader.Watched().size());
    }
    // The values 0 to 5000 are 5001 instants: a full block of 4096, then 905 handed over early
    // because of the malformed line. The remaining 8202 - 5001 = 3201 fit in one block.
    EXPECT_EQ(blocks, (std::vector<std::size_t>{4096, 905, 0, 3201}));
}

}  // namespace
