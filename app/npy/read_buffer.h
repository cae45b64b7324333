#pragma once
// Bytes read from an input and not used yet, in one buffer of fixed capacity,
// and how many more the input is to give: the body of an array, read in pieces.

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "app/input/input_file.h"

namespace npy {

class ReadBuffer {
public:
    // Bytes asked of the input at a time, at most.
    static constexpr std::size_t kPiece = 64 * 1024;

    // Holds up to `capacity` bytes (at least kPiece); reads at most `total`
    // bytes of the input in all.
    ReadBuffer(std::size_t capacity, std::uint64_t total);

    std::span<const unsigned char> Held() const { return {bytes_.data() + begin_, end_ - begin_}; }
    // Precondition: n <= Held().size().
    void Use(std::size_t n) { begin_ += n; }
    // Bytes read of the input and not held: used.
    std::uint64_t Used() const { return read_ - (end_ - begin_); }

    // Reads once into the room after the held bytes (moving them to the front
    // when the room is short of kPiece). End also when `total` bytes were read.
    // Precondition: Held().size() + kPiece <= capacity. Cost: one read, and a
    // move of at most capacity - kPiece bytes.
    input::InputFile::Status Fill(input::InputFile& file, bool wait);

    // Empty, as made.
    void Reset();

private:
    std::vector<unsigned char> bytes_;
    std::size_t begin_ = 0;
    std::size_t end_ = 0;
    std::uint64_t total_;
    std::uint64_t read_ = 0;
};

}  // namespace npy
