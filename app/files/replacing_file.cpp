/*
 * Writes bytes to a temporary file and renames it over the target. The constructor claims the
 * temporary name, Commit writes, flushes, closes and renames in that order, and the destructor
 * clears up. fd_ and temporary_ record what is still to be closed or removed, and every failure
 * goes through Fail, which sets the message and discards both.
 */
#include "app/files/replacing_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <random>
#include <system_error>

namespace {

constexpr int kNameAttempts = 16;

std::string TemporaryName(const std::string& path, std::mt19937_64& random)
{
    // Stays in the target's folder because rename cannot cross file systems. The divisor leaves
    // out the terminating zero: 63 - 1 = 62 letters.
    const std::filesystem::path target(path);
    static constexpr char kLetters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    std::string suffix(6, 'X');
    for (char& c : suffix)
        c = kLetters[random() % (sizeof kLetters - 1)];
    return (target.parent_path() / ("." + target.filename().string() + "." + suffix)).string();
}

}  // namespace

ReplacingFile::ReplacingFile(std::string path) : path_(std::move(path))
{
    // A folder of that name would fail only at the rename, after all the work
    // that made the bytes; a symbolic link is replaced like a file.
    std::error_code ignored;
    // An empty file name covers paths that end in a slash.
    if (path_.empty() || std::filesystem::path(path_).filename().empty() ||
        std::filesystem::is_directory(std::filesystem::symlink_status(path_, ignored))) {
        Fail(EISDIR);
        return;
    }
    std::mt19937_64 random{std::random_device{}()};
    for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
        temporary_ = TemporaryName(path_, random);
        // Mode 0666 less the umask, as any new file; O_EXCL: never someone else's file.
        fd_ = ::open(temporary_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd_ >= 0)
            return;
        // Only a name already taken is worth another try; any other error would recur.
        if (errno != EEXIST)
            break;
    }
    // Cleared before Fail, whose Discard would otherwise unlink a file that this object did not
    // create.
    temporary_.clear();
    Fail(errno);
}

ReplacingFile::~ReplacingFile()
{
    Discard();
}

bool ReplacingFile::Commit(std::span<const std::uint8_t> bytes)
{
    // Keeps the constructor's reason if there is one; a second call after a success gets EBADF.
    if (fd_ < 0) {
        if (error_.empty())
            Fail(EBADF);
        return false;
    }
    // write may take only part: of 10000 bytes, 4096 written leaves a span of 5904 for the next
    // turn.
    while (!bytes.empty()) {
        const ssize_t written = ::write(fd_, bytes.data(), bytes.size());
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0) {
            // A result of 0 sets no errno, so it is reported as a full disk.
            Fail(written < 0 ? errno : ENOSPC);
            return false;
        }
        bytes = bytes.subspan(static_cast<std::size_t>(written));
    }
    // Some file systems report a full disk only when the data reaches it.
    if (::fsync(fd_) != 0) {
        Fail(errno);
        return false;
    }
    const int fd = fd_;
    // Forgotten before the close, so that Discard cannot close the same number twice if close
    // fails.
    fd_ = -1;
    if (::close(fd) != 0) {
        Fail(errno);
        return false;
    }
    if (::rename(temporary_.c_str(), path_.c_str()) != 0) {
        Fail(errno);
        return false;
    }
    // The name now belongs to nothing, so the destructor must not unlink it.
    temporary_.clear();
    return true;
}

void ReplacingFile::Fail(int error)
{
    error_ = std::generic_category().message(error);
    Discard();
}

void ReplacingFile::Discard()
{
    if (fd_ >= 0) {
        ::close(fd_);
        fd_ = -1;
    }
    if (!temporary_.empty()) {
        ::unlink(temporary_.c_str());
        temporary_.clear();
    }
}

std::optional<std::string> WriteFileReplacing(const std::string& path, std::span<const std::uint8_t> bytes)
{
    ReplacingFile file(path);
    if (!file.Error().empty() || !file.Commit(bytes))
        return file.Error();
    return std::nullopt;
}
