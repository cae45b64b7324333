/*
 * Maps a file's leading bytes in the constructor and unmaps them in the destructor; a failed or
 * empty mapping leaves the span empty.
 */
#include "app/npy/file_map.h"

#include <cerrno>
#include <cstring>
#include <sys/mman.h>
#include <unistd.h>

namespace npy {

FileMap::FileMap(int fd, std::size_t bytes)
{
    if (bytes == 0)
        return;
    void* const map = ::mmap(nullptr, bytes, PROT_READ, MAP_SHARED, fd, 0);
    if (map == MAP_FAILED) {
        error_ = std::strerror(errno);
        return;
    }
    data_ = static_cast<unsigned char*>(map);
    size_ = bytes;
}

FileMap::~FileMap()
{
    if (data_)
        ::munmap(data_, size_);
}

void FileMap::Release(std::size_t from, std::size_t to) const
{
    const auto page = static_cast<std::size_t>(::sysconf(_SC_PAGESIZE));
    // Rounds inwards to whole pages: with pages of 4096 bytes, 5000 .. 13000 drops 8192 .. 12288
    // and keeps both partly covered pages.
    const std::size_t first = (from + page - 1) / page * page;
    const std::size_t last = to / page * page;
    if (data_ && first < last && last <= size_)
        ::madvise(data_ + first, last - first, MADV_DONTNEED);
}

}  // namespace npy
