// The reader between events: the bytes it has read, reading again after Reset(),
// and what stays valid between calls.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "read_events.h"

namespace {

using namespace input_test;

TEST(BytesRead, CountsTheBytesUpToEachEventAndEverythingFedAtNeedInput)
{
    SweepReader reader(Format::Csv, 0);
    EXPECT_EQ(reader.BytesRead(), 0u);
    const std::string piece = "1\n\n# c\n22,x\n3";
    reader.Feed(piece);
    ASSERT_EQ(reader.Next(), Event::Sweep);
    EXPECT_EQ(reader.BytesRead(), 2u);  // "1\n"
    ASSERT_EQ(reader.Next(), Event::Malformed);
    EXPECT_EQ(reader.BytesRead(), 12u);  // through "22,x\n"
    ASSERT_EQ(reader.Next(), Event::NeedInput);
    EXPECT_EQ(reader.BytesRead(), piece.size()) << "the cut value is read too";
    reader.Feed(std::string("4\n"));
    ASSERT_EQ(reader.Next(), Event::Sweep);
    EXPECT_EQ(reader.Values()[0], 34);
    EXPECT_EQ(reader.BytesRead(), piece.size() + 2);
    ASSERT_EQ(reader.Next(), Event::NeedInput);
    reader.Finish();
    ASSERT_EQ(reader.Next(), Event::End);
    EXPECT_EQ(reader.BytesRead(), piece.size() + 2);
}

TEST(BytesRead, CountsF32RecordsAndTheRestAtTheEnd)
{
    SweepReader reader(Format::F32, 2);
    reader.Feed(std::string(21, '\0'));
    ASSERT_EQ(reader.Next(), Event::Sweep);
    EXPECT_EQ(reader.BytesRead(), 8u);
    ASSERT_EQ(reader.Next(), Event::Sweep);
    EXPECT_EQ(reader.BytesRead(), 16u);
    ASSERT_EQ(reader.Next(), Event::NeedInput);
    EXPECT_EQ(reader.BytesRead(), 21u);
    reader.Finish();
    ASSERT_EQ(reader.Next(), Event::Malformed);
    EXPECT_EQ(reader.Problem(), "3 bytes short of a whole record");
    EXPECT_EQ(reader.Line(), 3);
    EXPECT_EQ(reader.Next(), Event::End);
}

// Reset in every state (mid-line, in a comment, mid-record, after End) forgets
// the earlier input: the header rule and line numbers start over too.
TEST(Reset, ReadsTheSameEventsAgain)
{
    struct Input {
        Format format;
        std::size_t samples;
        std::string bytes;
    };
    const Input inputs[] = {
        {Format::Csv, 0, "t,v\n1,2\n#c\n3;x\n4 5\n6"},
        {Format::F32, 3, std::string("abcdefghijklmnopqrstuvwxyz0123456789ABCDEFG")},
    };
    for (const Input& in : inputs) {
        const std::vector<ReadEvent> fresh = ReadWhole(in.format, in.samples, in.bytes);
        for (std::size_t stop = 0; stop <= in.bytes.size(); ++stop) {
            SweepReader reader(in.format, in.samples);
            reader.Feed(std::string_view(in.bytes).substr(0, stop));
            std::vector<ReadEvent> ignored;
            Drain(reader, ignored);
            if (stop == in.bytes.size()) {
                reader.Finish();
                Drain(reader, ignored);
            }
            reader.Reset();
            EXPECT_EQ(reader.BytesRead(), 0u);
            EXPECT_EQ(ReadCut(reader, in.bytes, {}), fresh) << "reset after " << stop << " bytes";
        }
    }
}

// Values() of a sweep stays as it was until the next call, even when the
// next line lies in the same piece.
TEST(Values, StayUntilTheNextCall)
{
    SweepReader reader(Format::Csv, 0);
    reader.Feed(std::string("1,2\n3,4,5\n"));
    ASSERT_EQ(reader.Next(), Event::Sweep);
    const std::span<const double> first = reader.Values();
    EXPECT_EQ(std::vector<double>(first.begin(), first.end()), (std::vector<double>{1, 2}));
    ASSERT_EQ(reader.Next(), Event::Sweep);
    EXPECT_EQ(std::vector<double>(reader.Values().begin(), reader.Values().end()),
              (std::vector<double>{3, 4, 5}));
}

TEST(Finish, ReadsWhatIsLeftInThePieceFirst)
{
    SweepReader reader(Format::Csv, 0);
    reader.Feed(std::string("1\n2\n3"));
    reader.Finish();
    std::vector<ReadEvent> events;
    ASSERT_TRUE(Drain(reader, events));
    ASSERT_EQ(events.size(), 4u);
    EXPECT_EQ(events[2].line, 3);
    EXPECT_EQ(events[2].values, std::vector<double>{3});
}

}  // namespace
