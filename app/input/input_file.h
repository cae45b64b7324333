#pragma once
// The file or pipe that sweeps are read from: a named file, or standard input.
// Reads never wait unless asked to: a pipe that is quiet, or a FIFO that no
// writer has opened yet, has nothing to read rather than ending.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>

namespace input {

class InputFile {
public:
    // Opens `path` read-only, or standard input for "-". A FIFO is opened
    // without waiting for its writer. Error() tells whether it worked.
    explicit InputFile(const std::string& path);
    ~InputFile();  // closes what it opened (standard input stays open)
    InputFile(const InputFile&) = delete;
    InputFile& operator=(const InputFile&) = delete;

    // Empty when the input can be read; otherwise why not, as the system puts
    // it ("No such file or directory", "Is a directory").
    const std::string& Error() const { return error_; }
    // How messages name it: the path, or "standard input".
    const std::string& Name() const { return name_; }
    // The descriptor to watch for data.
    int Descriptor() const { return fd_; }
    // A regular file: it can be read again from its start, and its size is known.
    bool Regular() const { return regular_; }
    // A regular file's size in bytes when it was opened.
    std::optional<std::uint64_t> Size() const { return size_; }

    enum class Status {
        Data,    // `got` bytes were read
        Quiet,   // nothing to read yet (only without waiting)
        End,     // the end of the input
        Failed,  // a read failed: ReadError() says why
    };
    // Reads at most buffer.size() bytes. Without `wait`, returns Quiet at once
    // when nothing is there; with it, waits for data or the end.
    Status Read(std::span<char> buffer, std::size_t& got, bool wait);
    const std::string& ReadError() const { return readError_; }

    // Back to the start of a regular file. False for anything else.
    bool Rewind();

private:
    int fd_ = -1;
    bool owned_ = false;
    bool regular_ = false;
    std::optional<std::uint64_t> size_;
    std::string name_;
    std::string error_;
    std::string readError_;
};

}  // namespace input
