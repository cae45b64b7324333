// Sound files read through libsndfile: small WAV and FLAC files written here with
// libsndfile itself, read back with one channel drawn and another watched, values
// raw / 32768; damaged files and picks above the channel count are errors of
// OpenStream, not crashes.

#include <gtest/gtest.h>

#include <sndfile.h>

#include <cstdint>
#include <string>
#include <vector>

#include <unistd.h>

#include "app/stream/open_stream.h"
#include "source_items.h"
#include "support/case_name.h"
#include "temp_folder.h"

namespace {

using namespace stream_test;
using stream::OpenStream;

// Interleaved stereo frames: the left channel counts up, the right down.
std::vector<std::int16_t> Frames(std::size_t count)
{
    // Twice count values are held, since a frame is a left and a right sample. Frame 0 is -32768
    // and 32767, frame 1 is -32761 and 32754: the channels start at opposite ends of the 16-bit
    // range, so a swapped pick shows at once.
    std::vector<std::int16_t> samples;
    samples.reserve(count * 2);
    for (std::size_t i = 0; i < count; ++i) {
        // The modulo keeps the values within 16 bits: left first wraps at i = 9363, where 65541 %
        // 65536 - 32768 gives -32763. The cast to int comes before the subtraction, which would
        // wrap in the unsigned size_t.
        samples.push_back(static_cast<std::int16_t>(static_cast<int>(i * 7 % 65536) - 32768));
        samples.push_back(static_cast<std::int16_t>(32767 - static_cast<int>(i * 13 % 65536)));
    }
    return samples;
}

// Writes a 16-bit stereo file of `frames` in `format` (SF_FORMAT_WAV, SF_FORMAT_FLAC).
bool WriteSound(const std::string& path, int format, const std::vector<std::int16_t>& frames)
{
    SF_INFO info{};
    info.samplerate = 8000;
    info.channels = 2;
    info.format = format | SF_FORMAT_PCM_16;
    SNDFILE* file = sf_open(path.c_str(), SFM_WRITE, &info);
    if (file == nullptr)
        return false;
    // sf_writef_short counts frames, not samples, so the two samples of a frame count once.
    const auto count = static_cast<sf_count_t>(frames.size() / 2);
    const bool written = sf_writef_short(file, frames.data(), count) == count;
    // sf_close stands first so that the file is closed even after a short write; a failed close
    // counts as a failed write.
    return sf_close(file) == 0 && written;
}

// The right channel drawn, the left watched, of the first `count` frames.
std::vector<Item> Expected(const std::vector<std::int16_t>& frames, std::size_t count)
{
    // Instant takes the watched value first, so the left sample, at 2 * i, precedes the right one.
    // The count must not exceed the frames held in the vector.
    std::vector<Item> items;
    for (std::size_t i = 0; i < count; ++i)
        items.push_back(Instant(frames[2 * i] / 32768.0, frames[2 * i + 1] / 32768.0));
    return items;
}

// A pick names the drawn channel first and the watched second, counted from 0: the default {1, 0}
// draws right and watches left, which is what Expected builds.
stream::StreamOptions Options(const std::string& path, stream::ChannelPick pick = {1, 0})
{
    return {path, input::Format::Audio, 1, pick};
}

struct SoundCase {
    const char* name;
    const char* file;
    int format;
};

class SoundFiles : public testing::TestWithParam<SoundCase> {};

TEST_P(SoundFiles, ReadOneChannelWhileWatchingAnother)
{
    const TempFolder folder;
    const std::string path = folder.File(GetParam().file);
    const std::vector<std::int16_t> frames = Frames(10000);  // more than two blocks
    ASSERT_TRUE(WriteSound(path, GetParam().format, frames));

    stream::OpenedStream opened = OpenStream(Options(path));
    ASSERT_TRUE(opened.source) << opened.error;
    EXPECT_EQ(opened.sampleRate, 8000.0) << "the header's rate";
    stream::InstantSource& source = *opened.source;
    EXPECT_EQ(source.Name(), path);
    // Size and BytesRead are compared with the file as stored, so the same checks hold for FLAC,
    // whose packed size is not the 40000 bytes of its samples.
    EXPECT_EQ(source.Size(), ReadAll(path).size());
    EXPECT_EQ(ReadSource(source), Expected(frames, 10000));
    EXPECT_EQ(source.BytesRead(), ReadAll(path).size()) << "a file read to its end";
    EXPECT_EQ(source.Next(true), stream::InstantSource::Step::End) << "End is followed by End";

    ASSERT_TRUE(source.Restart());
    EXPECT_EQ(ReadSource(source), Expected(frames, 10000)) << "read again from the start";
}

TEST_P(SoundFiles, WatchTheDrawnChannel)
{
    const TempFolder folder;
    const std::string path = folder.File(GetParam().file);
    const std::vector<std::int16_t> frames = Frames(5);
    ASSERT_TRUE(WriteSound(path, GetParam().format, frames));
    stream::OpenedStream opened = OpenStream(Options(path, {1, 1}));
    ASSERT_TRUE(opened.source) << opened.error;
    std::vector<Item> expected;
    for (std::size_t i = 0; i < 5; ++i)
        expected.push_back(Instant(frames[2 * i + 1] / 32768.0));
    EXPECT_EQ(ReadSource(*opened.source), expected);
}

TEST_P(SoundFiles, APickAboveTheChannelsIsAnError)
{
    const TempFolder folder;
    const std::string path = folder.File(GetParam().file);
    ASSERT_TRUE(WriteSound(path, GetParam().format, Frames(5)));
    // Picks count channels from 0 and the message counts from 1, so the watched index 2 is
    // reported as channel 3.
    const stream::OpenedStream opened = OpenStream(Options(path, {0, 2}));
    EXPECT_FALSE(opened.source);
    EXPECT_EQ(opened.error, "channel 3 is above the 2 channels of '" + path + "'");
}

INSTANTIATE_TEST_SUITE_P(Formats, SoundFiles,
                         testing::Values(SoundCase{"WAV", "x.wav", SF_FORMAT_WAV},
                                         SoundCase{"FLAC", "x.flac", SF_FORMAT_FLAC}),
                         test_support::CaseName());

// Damaged files: OpenStream says why in one line naming the input, or, when the
// header is whole, the frames that are there are read.
TEST(DamagedSound, AHeaderCutShortIsAnError)
{
    const TempFolder folder;
    const std::string good = folder.File("good.wav");
    ASSERT_TRUE(WriteSound(good, SF_FORMAT_WAV, Frames(100)));
    const std::string bytes = ReadAll(good);
    // The longest cut keeps 40 bytes, still short of the 44 that a plain PCM WAV header takes, so
    // no cut reaches the samples.
    for (const std::size_t keep : {0, 4, 12, 20, 30, 40}) {
        const std::string path = folder.Write("cut.wav", bytes.substr(0, keep));
        const stream::OpenedStream opened = OpenStream(Options(path));
        EXPECT_FALSE(opened.source) << keep << " bytes";
        // Searching backwards from position 0 can match at the very start or nowhere, which makes
        // this a test of the prefix; the reason after it is left open.
        EXPECT_EQ(opened.error.rfind("cannot read the input '" + path + "': ", 0), 0U) << opened.error;
        EXPECT_EQ(opened.error.find('\n'), std::string::npos) << opened.error;
    }
}

TEST(DamagedSound, GarbageIsAnError)
{
    const TempFolder folder;
    // Two inputs start like a real WAV or FLAC file and then go wrong. The FLAC one is given its
    // length, 17, because it holds zero bytes, at which the string would otherwise end.
    for (const std::string& bytes :
         {std::string("RIFF\xff\xff\xff\xffWAVEfmt garbage garbage garbage"), std::string(4096, '\x93'),
          std::string("fLaC\x00\x00\x00\x22 nonsense", 17)}) {
        const std::string path = folder.Write("bad.wav", bytes);
        const stream::OpenedStream opened = OpenStream(Options(path));
        EXPECT_FALSE(opened.source);
        EXPECT_EQ(opened.error.rfind("cannot read the input '" + path + "': ", 0), 0U) << opened.error;
        EXPECT_EQ(opened.error.find('\n'), std::string::npos) << opened.error;
    }
}

TEST(DamagedSound, DataCutShortReadsTheFramesThatAreThere)
{
    const TempFolder folder;
    const std::string good = folder.File("good.wav");
    const std::vector<std::int16_t> frames = Frames(100);
    ASSERT_TRUE(WriteSound(good, SF_FORMAT_WAV, frames));
    const std::string bytes = ReadAll(good);
    // The 400 bytes of samples lose 30 frames of 4 bytes and 2 bytes more, leaving 278: 69 whole
    // frames and the left sample of the next, which is dropped.
    const std::string path = folder.Write("cut.wav", bytes.substr(0, bytes.size() - 4 * 30 - 2));
    stream::OpenedStream opened = OpenStream(Options(path));
    ASSERT_TRUE(opened.source) << opened.error;
    EXPECT_EQ(ReadSource(*opened.source), Expected(frames, 69));
}

TEST(DamagedSound, AMissingFileOrAFolderIsAnError)
{
    const TempFolder folder;
    const std::string missing = folder.File("missing.wav");
    EXPECT_EQ(OpenStream(Options(missing)).error,
              "cannot read the input '" + missing + "': No such file or directory");
    const std::string here = folder.File("");
    EXPECT_EQ(OpenStream(Options(here)).error, "cannot read the input '" + here + "': Is a directory");
}

// From a pipe: the header is read at the start, the frames as they come, and
// it cannot be read again.
TEST(PipedSound, IsReadAndNotRestarted)
{
    const TempFolder folder;
    const std::string path = folder.File("x.wav");
    const std::vector<std::int16_t> frames = Frames(300);
    ASSERT_TRUE(WriteSound(path, SF_FORMAT_WAV, frames));
    const std::string bytes = ReadAll(path);
    int ends[2];
    ASSERT_EQ(::pipe(ends), 0);
    // Nothing reads the pipe yet, so the whole file must fit in its buffer or this write would
    // block; 300 frames are 1200 bytes plus the header.
    ASSERT_EQ(::write(ends[1], bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
    ::close(ends[1]);
    // The write end is closed by now, so the source meets the end of the data instead of waiting
    // for more. The test closes its own read end next, so the source must hold the pipe open by
    // itself.
    stream::OpenedStream opened = OpenStream(Options("/dev/fd/" + std::to_string(ends[0])));
    ::close(ends[0]);
    ASSERT_TRUE(opened.source) << opened.error;
    EXPECT_FALSE(opened.source->Size());
    EXPECT_EQ(ReadSource(*opened.source, false), Expected(frames, 300));
    // For a pipe the header is left out of the count, unlike the regular files above, where
    // BytesRead reaches the full file size.
    EXPECT_EQ(opened.source->BytesRead(), 300U * 4) << "the sample bytes of the frames read";
    EXPECT_FALSE(opened.source->Restart());
}

}  // namespace
