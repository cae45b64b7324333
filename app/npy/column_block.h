#pragma once
// A block of rows of a 2-D array in Fortran order, read from its regular file
// with plain reads: element (r, c) lies at the body's byte (c R + r) s for R
// rows and elements of s bytes, so rows r0 .. r0 + B - 1 are C runs of B s
// contiguous bytes, one pread each at (c R + r0) s. Nothing is mapped: a file
// that shrinks while it is read gives a short read, never a signal.
//
// The block holds the runs column after column, B s bytes apart, and a row is
// gathered from it with that stride. B is as many rows as the block's room
// holds: the room bounds the memory whatever R, and the reads per row, C / B,
// fall as it grows (a read costs some microseconds on a virtual machine; at
// 600 columns of 4 bytes, 4 MiB holds 1747 rows, a read per 2.9 rows).

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "app/npy/npy_header.h"

namespace npy {

class ColumnBlock {
public:
    // Room of a block in bytes, unless given.
    static constexpr std::size_t kRoomBytes = 4 * 1024 * 1024;

    // B = roomBytes / (C s), at least one (a row wider than the room is a
    // block alone) and at most R. Precondition: `header` is of a 2-D array of
    // at least one row and one column, whose body starts at byte header.bytes
    // of the regular file `fd`, which stays open while the block is used.
    ColumnBlock(int fd, const NpyHeader& header, std::size_t roomBytes = kRoomBytes);

    // B: rows per block.
    std::uint64_t BlockRows() const { return blockRows_; }

    enum class Status {
        Whole,   // every row asked for came
        Cut,     // the file ended within the rows asked for: WholeRows() came, BodyEnd() says where
        Failed,  // a read failed: Error() says why
    };
    // Reads rows `first` .. `first` + min(B, R - first) - 1. Precondition:
    // first < R. Cost: C preads of at most B s bytes; one fstat when the file
    // ends before a run.
    Status Read(std::uint64_t first);

    // The rows of the last Read whose every element came, from `first` on.
    std::uint64_t WholeRows() const { return wholeRows_; }
    // After Cut: the body's bytes in the file when it was read.
    std::uint64_t BodyEnd() const { return bodyEnd_; }
    const std::string& Error() const { return error_; }

    // Converts row `first` + k of the last Read into `to`, C values.
    // Precondition: k < WholeRows(). Cost: O(C).
    void ConvertRow(std::uint64_t k, double* to) const;

private:
    // Reads `want` bytes at `offset` into `to`, as many as the file holds; the
    // bytes read, or -1 (errno says why).
    std::int64_t ReadRun(unsigned char* to, std::size_t want, std::uint64_t offset) const;

    int fd_;
    ElementType type_;
    std::uint64_t bodyStart_;
    std::uint64_t rows_;
    std::size_t columns_;
    std::size_t elementBytes_;
    std::uint64_t blockRows_;
    std::vector<unsigned char> bytes_;
    std::uint64_t wholeRows_ = 0;
    std::uint64_t bodyEnd_ = 0;
    std::string error_;
};

}  // namespace npy
