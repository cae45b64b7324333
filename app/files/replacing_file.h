#pragma once
// Writing a file so that it is either complete or not there at all: the bytes go
// to a temporary file beside the target, which is renamed over the target only
// once everything has been written and flushed to the disk. A failure at any step
// (no such folder, no permission, disk full) removes the temporary file and
// leaves the target as it was.

#include <cstdint>
#include <optional>
#include <span>
#include <string>

class ReplacingFile {
public:
    // Creates the temporary file, ".NAME.XXXXXX" in the target's folder, with
    // the permissions a new file gets there. Error() tells whether it worked; a
    // target that is a folder fails here already ("Is a directory").
    explicit ReplacingFile(std::string path);
    ~ReplacingFile();  // removes the temporary file unless Commit() succeeded
    ReplacingFile(const ReplacingFile&) = delete;
    ReplacingFile& operator=(const ReplacingFile&) = delete;

    // Empty while all went well; otherwise why not, as the system puts it
    // ("Permission denied").
    const std::string& Error() const { return error_; }

    // Writes the bytes, flushes them to the disk and renames the temporary file
    // to the target's name, replacing a file of that name. False, with Error()
    // set, when any step failed; the temporary file is gone either way. Once only.
    bool Commit(std::span<const std::uint8_t> bytes);

private:
    void Fail(int error);
    void Discard();

    std::string path_;
    std::string temporary_;
    int fd_ = -1;
    std::string error_;
};

// Writes the bytes as the file `path` through a ReplacingFile; nullopt when it
// worked, otherwise why not.
std::optional<std::string> WriteFileReplacing(const std::string& path, std::span<const std::uint8_t> bytes);
