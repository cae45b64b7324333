#pragma once
// The instants that a reader hands over at a time: the watched and the drawn
// channel's values, two arrays of the same length. When the two channels are
// one, both arrays are the same storage.

#include <cstddef>
#include <span>
#include <vector>

namespace stream {

class InstantBlock {
public:
    // Most instants in one block.
    static constexpr std::size_t kMaxInstants = 4096;

    // `oneChannel`: the watched and the drawn channel are the same one.
    explicit InstantBlock(bool oneChannel)
        : one_(oneChannel), watched_(kMaxInstants), drawn_(oneChannel ? 0 : kMaxInstants)
    {}

    // Precondition: !Full().
    void Add(double watched, double drawn)
    {
        watched_[size_] = watched;
        if (!one_)
            drawn_[size_] = drawn;
        ++size_;
    }

    // Adds `count` instants, the watched and the drawn value of instant k
    // being watched(k) and drawn(k). Precondition: count <= Room().
    template <class Watched, class Drawn>
    void AddRun(std::size_t count, Watched watched, Drawn drawn)
    {
        double* const w = watched_.data() + size_;
        for (std::size_t k = 0; k < count; ++k)
            w[k] = watched(k);
        if (!one_) {
            double* const d = drawn_.data() + size_;
            for (std::size_t k = 0; k < count; ++k)
                d[k] = drawn(k);
        }
        size_ += count;
    }

    void Clear() { size_ = 0; }

    std::size_t Size() const { return size_; }
    std::size_t Room() const { return kMaxInstants - size_; }
    bool Empty() const { return size_ == 0; }
    bool Full() const { return size_ == kMaxInstants; }

    std::span<const double> Watched() const { return std::span<const double>(watched_).first(size_); }
    std::span<const double> Drawn() const
    {
        return std::span<const double>(one_ ? watched_ : drawn_).first(size_);
    }

private:
    bool one_;
    std::vector<double> watched_;
    std::vector<double> drawn_;
    std::size_t size_ = 0;
};

}  // namespace stream
