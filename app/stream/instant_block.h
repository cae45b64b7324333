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
    explicit InstantBlock(bool oneChannel) : one_(oneChannel)
    {
        watched_.reserve(kMaxInstants);
        if (!one_)
            drawn_.reserve(kMaxInstants);
    }

    // Precondition: !Full().
    void Add(double watched, double drawn)
    {
        watched_.push_back(watched);
        if (!one_)
            drawn_.push_back(drawn);
    }
    void Clear()
    {
        watched_.clear();
        drawn_.clear();
    }

    std::size_t Size() const { return watched_.size(); }
    bool Empty() const { return watched_.empty(); }
    bool Full() const { return watched_.size() == kMaxInstants; }

    std::span<const double> Watched() const { return watched_; }
    std::span<const double> Drawn() const { return one_ ? watched_ : drawn_; }

private:
    bool one_;
    std::vector<double> watched_;
    std::vector<double> drawn_;
};

}  // namespace stream
