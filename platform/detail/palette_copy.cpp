/*
 * Clips an 8-bit bitmap against a 32-bit picture and turns the part that is left into colours row
 * by row, with one PaletteRows table for the whole copy.
 */
#include "platform/detail/palette_copy.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <span>

#include "platform/detail/palette_rows.h"

namespace vcl_detail {

void CopyThroughPalette(const TBitmap& bitmap, QImage& target, int x, int y)
{
    static constexpr std::array<std::uint32_t, 256> kBlack = [] {
        std::array<std::uint32_t, 256> table{};
        table.fill(0xFF000000u);
        return table;
    }();
    const PaletteRows lut(bitmap.Palette() ? bitmap.Palette().ColourTable()
                                           : std::span<const std::uint32_t, 256>(kBlack));
    // The clip is in bitmap coordinates: x = -3 starts at column 3, and a target 10 wide with x =
    // 4 ends before column 6.
    const int left = std::max(0, -x);
    const int top = std::max(0, -y);
    const int right = std::min(bitmap.Width(), target.width() - x);
    const int bottom = std::min(bitmap.Height(), target.height() - y);
    for (int row = top; row < bottom; ++row) {
        const std::uint8_t* src = bitmap.ScanLine(row);
        auto* dst = reinterpret_cast<std::uint32_t*>(target.scanLine(y + row)) + x;
        if (right > left)
            lut.Convert(src + left, dst + left, right - left);
    }
}

}  // namespace vcl_detail
