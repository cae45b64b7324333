#include "platform/detail/palette_copy_keeper.h"

#include <algorithm>
#include <bit>
#include <utility>
#include <cstring>
#include <span>

#include "platform/detail/palette_copy.h"
#include "platform/detail/palette_rows.h"

namespace vcl_detail {

namespace {

std::uint64_t Word(const std::uint8_t* p)
{
    std::uint64_t word = 0;
    std::memcpy(&word, p, sizeof word);
    return word;
}

// The first and one past the last index where a and b differ, eight bytes at a
// time (little-endian: the lowest set bit of the difference is the first byte).
// Precondition: a[0 .. n) and b[0 .. n) differ somewhere.
std::pair<std::size_t, std::size_t> ChangedSpan(const std::uint8_t* a, const std::uint8_t* b, std::size_t n)
{
    static_assert(std::endian::native == std::endian::little);
    std::size_t first = 0;
    for (;; first += 8) {
        if (first + 8 > n) {
            while (a[first] == b[first])
                ++first;
            break;
        }
        if (const std::uint64_t d = Word(a + first) ^ Word(b + first); d != 0) {
            first += static_cast<std::size_t>(std::countr_zero(d)) / 8;
            break;
        }
    }
    std::size_t end = n;
    for (;; end -= 8) {
        if (end < first + 8) {
            while (a[end - 1] == b[end - 1])
                --end;
            break;
        }
        if (const std::uint64_t d = Word(a + end - 8) ^ Word(b + end - 8); d != 0) {
            end -= static_cast<std::size_t>(std::countl_zero(d)) / 8;
            break;
        }
    }
    return {first, end};
}

}  // namespace

QRect PaletteCopyKeeper::Copy(const TBitmap& bitmap, QImage& target, int x, int y)
{
    std::array<std::uint32_t, 256> colours{};
    if (bitmap.Palette()) {
        const std::span<const std::uint32_t, 256> table = bitmap.Palette().ColourTable();
        std::copy(table.begin(), table.end(), colours.begin());
    } else {
        colours.fill(0xFF000000u);  // as CopyThroughPalette: black
    }
    // scanLine() of a shared picture detaches it: ask for the bits first, so
    // that the place compared is where the rows will be written.
    uchar* bits = target.bits();
    const Place place{bits, target.bytesPerLine(), target.width(), target.height(), x,
                      y,    bitmap.Width(),        bitmap.Height()};
    const int left = std::max(0, -x);
    const int top = std::max(0, -y);
    const int right = std::min(bitmap.Width(), target.width() - x);
    const int bottom = std::min(bitmap.Height(), target.height() - y);
    const auto width = static_cast<std::size_t>(std::max(0, bitmap.Width()));

    if (!known_ || !(place == place_) || colours != colours_) {
        CopyThroughPalette(bitmap, target, x, y);
        indices_.assign(width * static_cast<std::size_t>(std::max(0, bitmap.Height())), 0);
        // (An empty bitmap has no rows to point at: nothing to keep.)
        for (int row = 0; width > 0 && row < bitmap.Height(); ++row)
            std::memcpy(indices_.data() + static_cast<std::size_t>(row) * width, bitmap.ScanLine(row), width);
        place_ = place;
        colours_ = colours;
        known_ = true;
        return right > left && bottom > top ? QRect(x + left, y + top, right - left, bottom - top) : QRect();
    }

    const PaletteRows lut(colours_);
    QRect written;
    if (right <= left)
        return written;  // nothing of the bitmap on the picture
    const auto n = static_cast<std::size_t>(right - left);
    for (int row = top; row < bottom; ++row) {
        const std::uint8_t* src = bitmap.ScanLine(row) + left;
        std::uint8_t* kept = indices_.data() + static_cast<std::size_t>(row) * width + left;
        if (std::memcmp(src, kept, n) == 0)
            continue;
        const auto [first, end] = ChangedSpan(src, kept, n);
        auto* dst = reinterpret_cast<std::uint32_t*>(bits + (y + row) * place_.bytesPerLine) + x + left;
        lut.Convert(src + first, dst + first, static_cast<int>(end - first));
        std::memcpy(kept + first, src + first, end - first);
        written |= QRect(x + left + static_cast<int>(first), y + row, static_cast<int>(end - first), 1);
    }
    return written;
}

}  // namespace vcl_detail
