#pragma once
// A small picture for fuzzing the raster kit: its pixels framed by guard bytes in
// one exact-size heap block (so AddressSanitizer's red zones lie right after the
// frame), a row table of exactly `height` entries, and a footprint check that
// compares the whole block with a snapshot taken before a call.
//
// Layouts:
//   Flat       entry 0 at the lowest address, stride == width, no gap between rows
//              (what the whole-picture routines and the counters need);
//   Framed     bottom-up rows with `kFrame` guard bytes left and right of each row;
//   FramedDown the same rows through a table whose entry 0 is the top row, so the
//              stride is negative.
// Every layout has kFrame guard bytes below the first and after the last pixel.
// Under AddressSanitizer the guard bytes are also poisoned while the kit runs, so
// that reading them, not only writing them, is reported (to the granularity that
// the sanitizer can mark).

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <utility>
#include <vector>

#include "raster/types.h"

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#include <sanitizer/asan_interface.h>
#define FUZZ_POISONING 1
#endif
#endif

namespace fuzzraster {

enum class Layout { Flat, Framed, FramedDown };

class GuardedPicture {
public:
    static constexpr int kFrame = 8;

    GuardedPicture(int width, int height, Layout layout, std::uint8_t guard)
        : width_(width), height_(height), layout_(layout), margin_(layout == Layout::Flat ? 0 : kFrame),
          stride_(width + 2 * margin_),
          block_(static_cast<std::size_t>(stride_) * height + 2 * kFrame, guard),
          inPicture_(block_.size(), 0), allowed_(block_.size(), 0)
    {
        table_.resize(static_cast<std::size_t>(height));
        for (int k = 0; k < height; ++k) {
            const int row = layout == Layout::FramedDown ? height - 1 - k : k;
            table_[static_cast<std::size_t>(k)] =
                block_.data() + kFrame + static_cast<std::size_t>(row) * stride_ + margin_;
        }
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                inPicture_[Offset(x, y)] = 1;
        for (std::size_t i = 0; i < block_.size();) {  // maximal runs of guard bytes
            std::size_t j = i;
            while (j < block_.size() && inPicture_[j] == inPicture_[i])
                ++j;
            if (inPicture_[i] == 0)
                guardRuns_.emplace_back(i, j - i);
            i = j;
        }
        Poison(true);
    }

    ~GuardedPicture() { Poison(false); }
    GuardedPicture(const GuardedPicture&) = delete;
    GuardedPicture& operator=(const GuardedPicture&) = delete;

    int width() const { return width_; }
    int height() const { return height_; }
    bool flat() const { return layout_ == Layout::Flat; }
    raster::RowTable rows() const { return table_.data(); }
    std::uint8_t& at(int x, int y) { return block_[Offset(x, y)]; }

    // Byte offset of pixel (x, y), y being a table index.
    std::size_t Offset(int x, int y) const
    {
        return static_cast<std::size_t>(table_[static_cast<std::size_t>(y)] + x - block_.data());
    }

    // Starts a call: snapshot of the block, empty footprint.
    void Begin()
    {
        Poison(false);
        before_ = block_;
        Poison(true);
        std::fill(allowed_.begin(), allowed_.end(), 0);
    }
    void Allow(int x, int y) { allowed_[Offset(x, y)] = 1; }
    void AllowRun(std::size_t runOffset) { allowed_[Offset(0, 0) + runOffset] = 1; }
    void AllowAll() { allowed_ = inPicture_; }

    // Ends a call: aborts with a description if a guard byte or a pixel outside the
    // footprint changed.
    void Check(const char* routine)
    {
        Poison(false);
        for (std::size_t i = 0; i < block_.size(); ++i) {
            if (block_[i] == before_[i] || allowed_[i] != 0)
                continue;
            if (inPicture_[i] == 0)
                Fail(routine, "wrote a guard byte", i);
            Fail(routine, "changed a pixel outside its footprint", i);
        }
        Poison(true);
    }

    std::uint8_t Before(int x, int y) const { return before_[Offset(x, y)]; }

private:
    // Marks every guard byte as poisoned or not.
    void Poison([[maybe_unused]] bool on)
    {
#ifdef FUZZ_POISONING
        for (const auto& [start, length] : guardRuns_) {
            if (on)
                ASAN_POISON_MEMORY_REGION(block_.data() + start, length);
            else
                ASAN_UNPOISON_MEMORY_REGION(block_.data() + start, length);
        }
#endif
    }

    [[noreturn]] void Fail(const char* routine, const char* what, std::size_t i) const
    {
        const std::ptrdiff_t rel = static_cast<std::ptrdiff_t>(i) - kFrame;
        std::fprintf(stderr,
                     "%s %s: block offset %zu (row-major %td / %d), %u -> %u; picture %dx%d, layout %d\n",
                     routine, what, i, rel, stride_, before_[i], block_[i], width_, height_,
                     static_cast<int>(layout_));
        std::abort();
    }

    int width_, height_;
    Layout layout_;
    int margin_, stride_;
    std::vector<std::uint8_t> block_;
    std::vector<std::uint8_t> inPicture_;
    std::vector<std::uint8_t> allowed_;
    std::vector<std::uint8_t> before_;
    std::vector<std::uint8_t*> table_;
    std::vector<std::pair<std::size_t, std::size_t>> guardRuns_;
};

}  // namespace fuzzraster
