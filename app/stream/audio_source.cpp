/*
 * Opens a sound file or standard input with libsndfile and serves two picked channels of it in
 * blocks of instants. OpenAudioStream does the checks (descriptor, directory, header, channel
 * count) and hands the descriptor and the libsndfile handle to an AudioSource, whose Next() relies
 * on them. Regular files and pipes part ways in three places: only a pipe is polled, and only a
 * regular file has a size and can be restarted.
 */
#include "app/stream/audio_source.h"

#include <cerrno>
#include <cstring>
#include <memory>
#include <fcntl.h>
#include <poll.h>
#include <sndfile.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "app/stream/instant_block.h"

namespace stream {

namespace {

// libsndfile's message as one line, without a trailing full stop.
std::string OneLine(const char* message)
{
    // "Unknown format.\n" becomes "Unknown format": the line break turns into a space first, so
    // the loop below can strip it together with the full stop. A null message gives "unknown
    // error".
    std::string line = message != nullptr ? message : "unknown error";
    for (char& c : line)
        if (c == '\n' || c == '\r')
            c = ' ';
    while (!line.empty() && (line.back() == ' ' || line.back() == '.'))
        line.pop_back();
    return line;
}

// Closes the libsndfile handle only. The descriptor beneath it was passed with SF_FALSE and stays
// open for its own owner to close.
struct SndfileCloser {
    void operator()(SNDFILE* file) const { sf_close(file); }
};
using SndfileHandle = std::unique_ptr<SNDFILE, SndfileCloser>;

// An open descriptor, closed when it is owned (not standard input).
class OwnedDescriptor {
public:
    OwnedDescriptor(int fd, bool owned) : fd_(fd), owned_(owned) {}
    ~OwnedDescriptor()
    {
        if (owned_ && fd_ >= 0)
            ::close(fd_);
    }
    // A copy would close the same descriptor number a second time, perhaps after it had been
    // reused; the object is therefore passed on by unique_ptr.
    OwnedDescriptor(const OwnedDescriptor&) = delete;
    OwnedDescriptor& operator=(const OwnedDescriptor&) = delete;
    int Get() const { return fd_; }

private:
    int fd_;
    bool owned_;
};

// The bytes of a sample of a PCM or float subtype, 0 for a compressed one.
std::uint64_t SampleBytes(int format)
{
    // The mask drops the container and byte order bits, so a WAV and an AIFF file with 16-bit
    // samples both give 2.
    switch (format & SF_FORMAT_SUBMASK) {
    case SF_FORMAT_PCM_S8:
    case SF_FORMAT_PCM_U8:
        return 1;
    case SF_FORMAT_PCM_16:
        return 2;
    case SF_FORMAT_PCM_24:
        return 3;
    case SF_FORMAT_PCM_32:
    case SF_FORMAT_FLOAT:
        return 4;
    case SF_FORMAT_DOUBLE:
        return 8;
    default:
        return 0;
    }
}

// From a pipe, libsndfile's reads wait until they have all the frames asked for
// or the stream ends: Next(false) polls first and returns Quiet when nothing has
// arrived, but once some data is there it waits for up to a block of frames.
class AudioSource final : public InstantSource {
public:
    AudioSource(std::unique_ptr<OwnedDescriptor> fd, SndfileHandle file, const SF_INFO& info,
                std::string name, bool regular, std::uint64_t size, ChannelPick pick)
        : fd_(std::move(fd)), file_(std::move(file)), info_(info), name_(std::move(name)), regular_(regular),
          size_(size), pick_(pick), block_(pick.drawn == pick.watched),
          frames_(InstantBlock::kMaxInstants * static_cast<std::size_t>(info.channels))
    {}

    Step Next(bool wait) override
    {
        block_.Clear();
        // Once the end is seen, libsndfile is not asked again until Restart() clears the flag.
        if (ended_)
            return Step::End;
        if (!wait && !regular_) {
            pollfd watch{fd_->Get(), POLLIN, 0};
            int ready = 0;
            // A signal may interrupt even a poll with timeout 0; it is then repeated rather than
            // reported as a failure. A writer that has closed its end also makes poll return above
            // 0, so the read below gets to see the end of the stream.
            while ((ready = ::poll(&watch, 1, 0)) < 0 && errno == EINTR) {
            }
            if (ready < 0) {
                readError_ = std::strerror(errno);
                return Step::Failed;
            }
            if (ready == 0)
                return Step::Quiet;
        }
        // Counts frames, not values: up to kMaxInstants frames fill kMaxInstants * channels
        // doubles, which is the size given to frames_.
        const sf_count_t got = sf_readf_double(file_.get(), frames_.data(), InstantBlock::kMaxInstants);
        if (got <= 0) {
            // No frames can mean the end or an error; only libsndfile's error state tells them
            // apart.
            if (sf_error(file_.get()) != SF_ERR_NO_ERROR) {
                readError_ = OneLine(sf_strerror(file_.get()));
                return Step::Failed;
            }
            ended_ = true;
            return Step::End;
        }
        const auto channels = static_cast<std::size_t>(info_.channels);
        // Frames are interleaved: with 2 channels, channel 1 of frame 3 is at 3 * 2 + 1 = 7. The
        // index stays in range because OpenAudioStream refuses a pick above the channel count.
        for (std::size_t i = 0; i < static_cast<std::size_t>(got); ++i)
            block_.Add(frames_[i * channels + pick_.watched], frames_[i * channels + pick_.drawn]);
        framesRead_ += static_cast<std::uint64_t>(got);
        return Step::Instants;
    }

    std::span<const double> Watched() const override { return block_.Watched(); }
    std::span<const double> Drawn() const override { return block_.Drawn(); }
    // Next() has no malformed case here, so there is no line to name and problem_ stays empty.
    std::int64_t Line() const override { return 0; }
    const std::string& Problem() const override { return problem_; }
    const std::string& ReadError() const override { return readError_; }
    const std::string& Name() const override { return name_; }
    int Descriptor() const override { return fd_->Get(); }

    // A regular file: where libsndfile stands in it. A pipe: the sample bytes
    // of the frames read (0 for a compressed format); the header is not counted.
    std::uint64_t BytesRead() const override
    {
        if (regular_) {
            // Seeking by 0 from the current position moves nothing and returns the offset. A
            // failure gives -1, reported as 0.
            const off_t at = ::lseek(fd_->Get(), 0, SEEK_CUR);
            return at > 0 ? static_cast<std::uint64_t>(at) : 0;
        }
        // 1,000 frames of 16-bit stereo count as 1,000 * 2 * 2 = 4,000 bytes.
        return framesRead_ * static_cast<std::uint64_t>(info_.channels) * SampleBytes(info_.format);
    }
    std::optional<std::uint64_t> Size() const override
    {
        return regular_ ? std::optional<std::uint64_t>(size_) : std::nullopt;
    }

    bool Restart() override
    {
        // sf_seek returns the new frame position, so 0 is success and -1 failure. A pipe is
        // refused before any seek is tried.
        if (!regular_ || sf_seek(file_.get(), 0, SEEK_SET) != 0)
            return false;
        ended_ = false;
        framesRead_ = 0;
        return true;
    }

private:
    // Declared before file_, so destroyed after it: libsndfile closes its handle while the
    // descriptor is still open.
    std::unique_ptr<OwnedDescriptor> fd_;
    SndfileHandle file_;
    SF_INFO info_;
    std::string name_;
    bool regular_;
    std::uint64_t size_;
    ChannelPick pick_;
    InstantBlock block_;
    std::vector<double> frames_;  // interleaved, as libsndfile reads them
    std::uint64_t framesRead_ = 0;
    bool ended_ = false;
    std::string problem_;
    std::string readError_;
};

}  // namespace

OpenedStream OpenAudioStream(const std::string& path, ChannelPick pick)
{
    const bool standardInput = path == "-";
    const std::string name = standardInput ? "standard input" : path;
    const std::string named = standardInput ? name : "the input '" + path + "'";
    const auto fail = [&](const std::string& why) {
        return OpenedStream{nullptr, "cannot read " + named + ": " + why};
    };

    // Owned from here on, so each early return below closes an opened file, while standard input
    // is left open.
    auto fd = std::make_unique<OwnedDescriptor>(
        standardInput ? STDIN_FILENO : ::open(path.c_str(), O_RDONLY | O_CLOEXEC), !standardInput);
    if (fd->Get() < 0)
        return fail(std::strerror(errno));
    struct stat status {};
    if (::fstat(fd->Get(), &status) != 0)
        return fail(std::strerror(errno));
    // Opening a directory for reading succeeds, so it has to be turned away here to get a plain
    // message.
    if (S_ISDIR(status.st_mode))
        return fail(std::strerror(EISDIR));
    const bool regular = S_ISREG(status.st_mode);

    // libsndfile expects the structure zeroed before a file is opened for reading.
    SF_INFO info{};
    SndfileHandle file(sf_open_fd(fd->Get(), SFM_READ, &info, SF_FALSE));
    // With no handle to ask, a null argument fetches the error of the failed open.
    if (!file)
        return fail(OneLine(sf_strerror(nullptr)));
    if (info.channels < 1)
        return fail("a sound file without channels");
    // Integer samples then arrive scaled to the range -1.0 to 1.0: a 16-bit 16384 reads as 0.5.
    sf_command(file.get(), SFC_SET_NORM_DOUBLE, nullptr, SF_TRUE);
    const auto channels = static_cast<std::size_t>(info.channels);
    if (pick.FieldsNeeded() > channels)
        return {nullptr, "channel " + std::to_string(pick.FieldsNeeded()) + " is above the " +
                             std::to_string(channels) + (channels == 1 ? " channel of " : " channels of ") +
                             (standardInput ? name : "'" + path + "'")};
    const double rate = info.samplerate;
    // The size is passed for pipes too, but Size() reports it only for a regular file.
    return {std::make_unique<AudioSource>(std::move(fd), std::move(file), info, name, regular,
                                          static_cast<std::uint64_t>(status.st_size), pick),
            {},
            rate > 0 ? rate : 0.0};
}

}  // namespace stream
