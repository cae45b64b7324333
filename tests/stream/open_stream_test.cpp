// Opening streams: the format a name implies, csv, f32 and s16 files and pipes
// read through OpenStream, reading again from the start, and the errors that
// OpenStream gives instead of a source.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <unistd.h>

#include "app/stream/open_stream.h"
#include "source_items.h"
#include "support/case_name.h"
#include "temp_folder.h"

namespace {

using namespace stream_test;
using input::Format;
using stream::OpenStream;
using Step = stream::InstantSource::Step;

struct NameCase {
    const char* name;
    std::string path;
    Format format;
};

class DefaultFormats : public testing::TestWithParam<NameCase> {};

TEST_P(DefaultFormats, FollowTheNamesEnding)
{
    EXPECT_EQ(stream::DefaultFormat(GetParam().path), GetParam().format);
}

// The ending is matched whole and in either case: "x.AiFf" gives Audio, while "x.wave" and a bare
// "wav" without its dot fall back to Csv, as do "-" and the empty path. A name that is nothing but
// ".wav" still counts as having the ending, though std::filesystem::path::extension() would report
// none for it.
INSTANTIATE_TEST_SUITE_P(Names, DefaultFormats,
                         testing::Values(NameCase{"wav", "a.wav", Format::Audio},
                                         NameCase{"flac upper case", "dir/A.FLAC", Format::Audio},
                                         NameCase{"aif", "x.aif", Format::Audio},
                                         NameCase{"aiff mixed case", "x.AiFf", Format::Audio},
                                         NameCase{"ogg", "/tmp/x.ogg", Format::Audio},
                                         NameCase{"csv", "x.csv", Format::Csv},
                                         NameCase{"no ending", "wav", Format::Csv},
                                         NameCase{"a longer ending", "x.wave", Format::Csv},
                                         NameCase{"just the ending", ".wav", Format::Audio},
                                         NameCase{"standard input", "-", Format::Csv},
                                         NameCase{"empty", "", Format::Csv}),
                         test_support::CaseName());

struct FileCase {
    const char* name;
    Format format;
    std::size_t channels;
    std::string bytes;
    std::vector<Item> items;  // channel 2 drawn, channel 1 watched
};

class StreamFiles : public testing::TestWithParam<FileCase> {};

TEST_P(StreamFiles, AreReadAndReadAgain)
{
    const FileCase& c = GetParam();
    const TempFolder folder;
    const std::string path = folder.Write("input", c.bytes);
    // The pick is zero-based, drawn channel first and watched channel second, so {1, 0} draws
    // channel 2 and watches channel 1: the csv line "1,2" becomes Instant(1, 2).
    stream::OpenedStream opened = OpenStream({path, c.format, c.channels, {1, 0}});
    ASSERT_TRUE(opened.source) << opened.error;
    stream::InstantSource& source = *opened.source;
    EXPECT_EQ(source.Name(), path);
    EXPECT_EQ(source.Size(), c.bytes.size());
    EXPECT_EQ(ReadSource(source, false), c.items);
    // Every byte counts as read, also those that yield no item: the csv header, and the odd last
    // byte of the f32 and s16 cases, which is too short for an instant and is dropped without a
    // malformed line.
    EXPECT_EQ(source.BytesRead(), c.bytes.size());
    ASSERT_TRUE(source.Restart());
    EXPECT_EQ(source.BytesRead(), 0U);
    // The second reading must match in full, so Restart() also has to bring back the line count
    // and the header's skipping: the bad line is number 3 again.
    EXPECT_EQ(ReadSource(source, true), c.items);
}

// The binary bytes are little-endian: 00 00 80 3f is 0x3F800000, the float 1.0, and 00 40 is
// 0x4000, 16384 / 32768 = 0.5. Their strings are given a length because they hold zero bytes, at
// which a plain literal would end. In the csv case "x,4" is malformed, not a header, since a line
// of numbers came before it.
INSTANTIATE_TEST_SUITE_P(
    Formats, StreamFiles,
    testing::Values(
        FileCase{"csv",
                 Format::Csv,
                 1,
                 "t,v\n1,2\nx,4\n5;6",
                 {Instant(1, 2), Bad(3, "'x' is not a number"), Instant(5, 6)}},
        FileCase{"f32",
                 Format::F32,
                 2,
                 std::string("\x00\x00\x80\x3f\x00\x00\xc0\xbf\x01", 9),
                 {Instant(1.0, -1.5)}},
        FileCase{
            "s16", Format::S16, 3, std::string("\x00\x40\x00\xc0\x00\x00\x01", 7), {Instant(0.5, -0.5)}}),
    test_support::CaseName());

struct ErrorCase {
    const char* name;
    Format format;
    std::size_t channels;
    stream::ChannelPick pick;
    std::string error;  // after the input's path
};

class OpenErrors : public testing::TestWithParam<ErrorCase> {};

TEST_P(OpenErrors, SayWhy)
{
    const ErrorCase& c = GetParam();
    const TempFolder folder;
    const std::string path = folder.Write("input", "1\n");
    const stream::OpenedStream opened = OpenStream({path, c.format, c.channels, c.pick});
    EXPECT_FALSE(opened.source);
    // The folder's name differs from run to run, so a case holds only the text before the quoted
    // path.
    EXPECT_EQ(opened.error, c.error + "'" + path + "'");
}

// Messages count channels from 1 while picks count from 0, so a pick of 2 is reported as channel
// 3. When both picks are too high, as in {9, 9}, a single message is given.
INSTANTIATE_TEST_SUITE_P(
    Picks, OpenErrors,
    testing::Values(
        ErrorCase{"f32 drawn above", Format::F32, 2, {2, 0}, "channel 3 is above the 2 channels of "},
        ErrorCase{"s16 watched above", Format::S16, 1, {0, 1}, "channel 2 is above the 1 channel of "},
        ErrorCase{"s16 far above", Format::S16, 4, {9, 9}, "channel 10 is above the 4 channels of "}),
    test_support::CaseName());

TEST(OpenStreamErrors, AMissingFile)
{
    const TempFolder folder;
    // File() only forms the path and creates nothing, so opening it fails with ENOENT.
    const std::string path = folder.File("missing.csv");
    for (const Format format : {Format::Csv, Format::F32, Format::S16})
        EXPECT_EQ(OpenStream({path, format, 1, {}}).error,
                  "cannot read the input '" + path + "': No such file or directory");
}

TEST(OpenStreamErrors, NoChannels)
{
    const TempFolder folder;
    const std::string path = folder.Write("input", "");
    EXPECT_FALSE(OpenStream({path, Format::F32, 0, {}}).source);
}

// A pipe: Quiet until data arrives, End when its writer has gone, and no restart.
TEST(StreamPipe, IsReadAsItArrives)
{
    int ends[2];
    ASSERT_EQ(::pipe(ends), 0);
    // Opening /dev/fd/N gives the source a descriptor of its own, so the test can close its read
    // end at once. The write end stays open, since without a writer the source would report End
    // where Quiet is expected.
    stream::OpenedStream opened = OpenStream({"/dev/fd/" + std::to_string(ends[0]), Format::Csv, 1, {1, 0}});
    ::close(ends[0]);
    ASSERT_TRUE(opened.source) << opened.error;
    stream::InstantSource& source = *opened.source;
    EXPECT_FALSE(source.Size());
    // The pipe's only writer is this same thread, so a call that blocked here would hang the test.
    EXPECT_EQ(source.Next(false), Step::Quiet);

    // A header, a whole line and the start of another: only (1, 2) can be given out, and "3," has
    // to be kept until its line ends.
    const std::string first = "a,b\n1,2\n3,";
    ASSERT_EQ(::write(ends[1], first.data(), first.size()), static_cast<ssize_t>(first.size()));
    ASSERT_EQ(source.Next(false), Step::Instants);
    EXPECT_EQ(std::vector<double>(source.Watched().begin(), source.Watched().end()), std::vector<double>{1});
    EXPECT_EQ(std::vector<double>(source.Drawn().begin(), source.Drawn().end()), std::vector<double>{2});
    EXPECT_EQ(source.Next(false), Step::Quiet) << "the line that is cut waits for its end";

    const std::string rest = "4\n";
    ASSERT_EQ(::write(ends[1], rest.data(), rest.size()), static_cast<ssize_t>(rest.size()));
    ::close(ends[1]);
    // The kept "3," joins "4\n" into the instant (3, 4). The write end must be closed before this
    // call, because ReadSource loops on Quiet until it meets End.
    EXPECT_EQ(ReadSource(source, false), (std::vector<Item>{Instant(3, 4)}));
    EXPECT_EQ(source.BytesRead(), first.size() + rest.size());
    EXPECT_FALSE(source.Restart());
}

}  // namespace
