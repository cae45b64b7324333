/*
 * Keeps an 8-bit picture in rows stored bottom-up and tells observers before its storage is
 * replaced or destroyed. Size setters go through Reallocate, which copies the overlapping part
 * into a zeroed buffer; SetPalette moves the indices to a new buffer too. Row pointers from
 * ScanLine therefore do not outlive either change.
 */
#include <algorithm>
#include <cstring>

#include "platform/bitmap.h"
#include "platform/detail/bitmap_watch.h"

TBitmap::~TBitmap()
{
    Changing();
}

void TBitmap::Watch(vcl_detail::BitmapObserver* observer) const
{
    // A second registration is ignored, so an observer is told once per change.
    if (std::find(observers_.begin(), observers_.end(), observer) == observers_.end())
        observers_.push_back(observer);
}

void TBitmap::Unwatch(vcl_detail::BitmapObserver* observer) const
{
    std::erase(observers_, observer);
}

void TBitmap::Changing() const
{
    // Observers usually unwatch while being told; work on a copy.
    const auto observers = observers_;
    for (auto* observer : observers)
        observer->BitmapChanging(*this);
}

void TBitmap::Reallocate(int width, int height)
{
    Changing();
    // Rows are padded to a multiple of 4 bytes: width 5 gives stride 8.
    const int stride = (width + 3) & ~3;
    std::vector<std::uint8_t> fresh(static_cast<std::size_t>(stride) * height);
    // Keep the picture anchored at its top-left corner: storage row s holds
    // picture row height - 1 - s.
    const int keepRows = std::min(height, height_);
    const int keepBytes = std::min(width, width_);
    for (int row = 0; row < keepRows && keepBytes > 0; ++row) {
        std::memcpy(fresh.data() + static_cast<std::size_t>(height - 1 - row) * stride, ScanLine(row),
                    keepBytes);
    }
    // Members change only after the copy, because ScanLine above still needs the old buffer,
    // height and stride.
    pixels_ = std::move(fresh);
    width_ = width;
    height_ = height;
}

void TBitmap::SetWidth(int width)
{
    width = std::max(width, 0);
    if (width != width_)
        Reallocate(width, height_);
}

void TBitmap::SetHeight(int height)
{
    height = std::max(height, 0);
    if (height != height_)
        Reallocate(width_, height);
}

void TBitmap::SetPixelFormat(TPixelFormat) {}

void TBitmap::SetPalette(HPALETTE palette)
{
    Changing();
    palette_ = std::move(palette);
    // A new palette comes with new storage holding the same indices.
    pixels_ = std::vector<std::uint8_t>(pixels_);
}

std::uint8_t* TBitmap::ScanLine(int row)
{
    // Row must lie in 0 .. height_ - 1; with height 3, row 0 starts at 2 * Stride().
    return pixels_.data() + static_cast<std::size_t>(height_ - 1 - row) * Stride();
}

const std::uint8_t* TBitmap::ScanLine(int row) const
{
    return pixels_.data() + static_cast<std::size_t>(height_ - 1 - row) * Stride();
}
