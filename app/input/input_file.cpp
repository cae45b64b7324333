#include "app/input/input_file.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

namespace input {

InputFile::InputFile(const std::string& path)
{
    if (path == "-") {
        fd_ = STDIN_FILENO;
        name_ = "standard input";
    } else {
        name_ = path;
        // Without O_NONBLOCK, opening a FIFO would wait for its writer.
        fd_ = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
        if (fd_ < 0) {
            error_ = std::strerror(errno);
            return;
        }
        owned_ = true;
        // Reads wait only when asked to (poll first), so the descriptor blocks again.
        const int flags = ::fcntl(fd_, F_GETFL);
        if (flags >= 0)
            ::fcntl(fd_, F_SETFL, flags & ~O_NONBLOCK);
    }
    struct stat status {};
    if (::fstat(fd_, &status) != 0) {
        error_ = std::strerror(errno);
        return;
    }
    if (S_ISDIR(status.st_mode)) {
        error_ = std::strerror(EISDIR);
        return;
    }
    regular_ = S_ISREG(status.st_mode);
    if (regular_)
        size_ = static_cast<std::uint64_t>(status.st_size);
}

InputFile::~InputFile()
{
    if (owned_)
        ::close(fd_);
}

InputFile::Status InputFile::Read(std::span<char> buffer, std::size_t& got, bool wait)
{
    got = 0;
    // A FIFO that no writer has opened yet polls as empty but reads as ended:
    // poll first, and read only what poll says is there (data, or the hang-up
    // of a writer that has gone).
    pollfd watch{fd_, POLLIN, 0};
    for (;;) {
        const int ready = ::poll(&watch, 1, wait ? -1 : 0);
        if (ready < 0 && errno == EINTR)
            continue;
        if (ready < 0) {
            readError_ = std::strerror(errno);
            return Status::Failed;
        }
        if (ready == 0)
            return Status::Quiet;
        break;
    }
    for (;;) {
        const ssize_t n = ::read(fd_, buffer.data(), buffer.size());
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK))
            return Status::Quiet;  // standard input left non-blocking by another program
        if (n < 0) {
            readError_ = std::strerror(errno);
            return Status::Failed;
        }
        if (n == 0)
            return Status::End;
        got = static_cast<std::size_t>(n);
        return Status::Data;
    }
}

bool InputFile::Rewind()
{
    return regular_ && ::lseek(fd_, 0, SEEK_SET) == 0;
}

}  // namespace input
