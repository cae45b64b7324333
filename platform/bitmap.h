#pragma once
// 8-bit palette bitmaps.

#include <cstdint>
#include <vector>

#include "platform/gdi.h"

namespace vcl_detail {
class BitmapObserver;
class BitmapWatch;
}  // namespace vcl_detail

enum TPixelFormat { pf8bit };

// An 8-bit bitmap: one palette index per pixel, kept bottom-up in one block
// whose row stride is the width rounded up to a multiple of 4. Every change of
// size and every new palette gives it new storage (the pixels are kept; new
// area is 0), so pointers into the old storage are then stale.
class TBitmap {
public:
    TBitmap() = default;
    TBitmap(const TBitmap&) = delete;
    TBitmap& operator=(const TBitmap&) = delete;
    ~TBitmap();

    int Width() const { return width_; }
    int Height() const { return height_; }
    // Setting the value the bitmap already has changes nothing. Negative sizes count as 0.
    void SetWidth(int width);
    void SetHeight(int height);

    TPixelFormat PixelFormat() const { return pf8bit; }
    // pf8bit is the only format; setting it keeps the bitmap as it is.
    void SetPixelFormat(TPixelFormat format);

    // The palette that the bitmap owns (empty until one is given).
    const HPALETTE& Palette() const { return palette_; }
    // Takes ownership of the handle and releases the palette held before.
    void SetPalette(HPALETTE palette);

    // First pixel of a row counted from the top (0 = top row).
    // Precondition: 0 <= row < Height().
    std::uint8_t* ScanLine(int row);
    const std::uint8_t* ScanLine(int row) const;

    // Bytes from one row to the next in storage.
    int Stride() const { return (width_ + 3) & ~3; }

private:
    friend class vcl_detail::BitmapWatch;
    void Watch(vcl_detail::BitmapObserver* observer) const;
    void Unwatch(vcl_detail::BitmapObserver* observer) const;
    void Changing() const;
    void Reallocate(int width, int height);

    int width_ = 0;
    int height_ = 0;
    std::vector<std::uint8_t> pixels_;
    HPALETTE palette_;
    mutable std::vector<vcl_detail::BitmapObserver*> observers_;
};
