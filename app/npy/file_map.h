#pragma once
// A regular file mapped read-only into memory, unmapped with the object.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

namespace npy {

class FileMap {
public:
    // Maps the first `bytes` bytes of the open descriptor `fd` (which may be
    // closed afterwards). Error() tells whether it worked; 0 bytes map nothing.
    FileMap(int fd, std::size_t bytes);
    ~FileMap();
    FileMap(const FileMap&) = delete;
    FileMap& operator=(const FileMap&) = delete;

    const std::string& Error() const { return error_; }
    std::span<const unsigned char> Bytes() const { return {data_, size_}; }

    // Lets the system drop the pages that lie wholly within [from, to) of the
    // map; they read again from the file when touched. Costs no read.
    void Release(std::size_t from, std::size_t to) const;

private:
    unsigned char* data_ = nullptr;
    std::size_t size_ = 0;
    std::string error_;
};

}  // namespace npy
