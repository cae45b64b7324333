#pragma once
// Test picture for the raster kit: a width x height picture inside a frame of
// canary bytes, with a row table over it.
//
// Layout: one buffer of (height + 2 * margin) rows of (width + 2 * margin) bytes.
// The picture's row k starts `margin` bytes into buffer row margin + k, so the
// stride is width + 2 * margin. With margin 0 the picture is one flat run of
// height * width bytes (what the whole-picture routines need) and the canary is
// kGuardRows full-width rows below and above it.

#include <cstddef>
#include <cstdint>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "raster/raster.h"

namespace rastertest {

inline constexpr std::uint8_t kCanary = 0xA5;

class Picture {
public:
    Picture(int width, int height, int margin = 3, std::uint8_t fill = 0)
        : width_(width), height_(height), margin_(margin), guardRows_(margin > 0 ? margin : kGuardRows),
          stride_(width + 2 * margin),
          buffer_(static_cast<std::size_t>(stride_) * (height + 2 * guardRows_), kCanary)
    {
        rows_.resize(static_cast<std::size_t>(height));
        for (int k = 0; k < height; ++k)
            rows_[static_cast<std::size_t>(k)] = RowStart(k);
        topDown_.assign(rows_.rbegin(), rows_.rend());
        Fill(fill);
    }

    int width() const { return width_; }
    int height() const { return height_; }

    // Entry 0 = bottom row, ascending addresses.
    raster::RowTable rows() const { return rows_.data(); }
    // A table over the same rows with entry 0 at the highest address: negative stride.
    // Row k of this table is row height - 1 - k of the picture.
    raster::RowTable rowsTopDown() const { return topDown_.data(); }

    std::uint8_t& at(int x, int y) { return rows_[static_cast<std::size_t>(y)][x]; }
    std::uint8_t at(int x, int y) const { return rows_[static_cast<std::size_t>(y)][x]; }

    void Fill(std::uint8_t v)
    {
        for (int y = 0; y < height_; ++y)
            for (int x = 0; x < width_; ++x)
                at(x, y) = v;
    }

    // True when every byte outside the picture still holds the canary.
    bool CanaryIntact() const
    {
        for (std::size_t i = 0; i < buffer_.size(); ++i)
            if (!InPicture(i) && buffer_[i] != kCanary)
                return false;
        return true;
    }

    // Copy of the picture's pixels, row 0 first.
    std::vector<std::uint8_t> Pixels() const
    {
        std::vector<std::uint8_t> out;
        out.reserve(static_cast<std::size_t>(width_) * height_);
        for (int y = 0; y < height_; ++y)
            for (int x = 0; x < width_; ++x)
                out.push_back(at(x, y));
        return out;
    }

    // The set of (x, y) whose value differs from `before` (a Pixels() copy).
    std::set<std::pair<int, int>> ChangedSince(const std::vector<std::uint8_t>& before) const
    {
        std::set<std::pair<int, int>> changed;
        for (int y = 0; y < height_; ++y)
            for (int x = 0; x < width_; ++x)
                if (at(x, y) != before[static_cast<std::size_t>(y) * width_ + x])
                    changed.insert({x, y});
        return changed;
    }

private:
    static constexpr int kGuardRows = 2;

    std::uint8_t* RowStart(int k)
    {
        return buffer_.data() + static_cast<std::size_t>(guardRows_ + k) * stride_ + margin_;
    }

    bool InPicture(std::size_t i) const
    {
        const auto row = static_cast<int>(i / static_cast<std::size_t>(stride_)) - guardRows_;
        const auto col = static_cast<int>(i % static_cast<std::size_t>(stride_)) - margin_;
        return row >= 0 && row < height_ && col >= 0 && col < width_;
    }

    int width_, height_, margin_, guardRows_, stride_;
    std::vector<std::uint8_t> buffer_;
    std::vector<std::uint8_t*> rows_;
    std::vector<std::uint8_t*> topDown_;
};

// A background in which neighbouring pixels differ and none is near saturation
// (values 0 .. 199), so that a write or an addition shows wherever it lands.
inline std::uint8_t Pattern(int x, int y)
{
    return static_cast<std::uint8_t>((x * 37 + y * 11 + 5) % 200);
}

inline void FillPattern(Picture& pic)
{
    for (int y = 0; y < pic.height(); ++y)
        for (int x = 0; x < pic.width(); ++x)
            pic.at(x, y) = Pattern(x, y);
}

// A table over the picture's rows in the given order: entry k is picture row
// order[k]. The entries are not evenly spaced, so a routine that reaches rows
// through the stride lands on the wrong ones.
inline std::vector<std::uint8_t*> ScrambledRows(const Picture& pic, const std::vector<int>& order)
{
    std::vector<std::uint8_t*> table;
    table.reserve(order.size());
    for (int row : order)
        table.push_back(pic.rows()[row]);
    return table;
}

}  // namespace rastertest
