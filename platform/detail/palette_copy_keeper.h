#pragma once
// A bitmap copied through its palette into the same toolkit picture again and
// again, writing only what changed. Internal to the library; includes the toolkit.

#include <QImage>
#include <QRect>
#include <array>
#include <cstdint>
#include <vector>

#include "platform/bitmap.h"

namespace vcl_detail {

// Gives the picture that CopyThroughPalette gives, byte for byte. It keeps the
// indices it last copied and the colours it copied them through: when the next
// copy goes to the same place of the same picture with the same colours, each
// row is written only from its first changed index to its last. Anything else
// (another place, another picture or size, other colours, or Forget()) copies
// the whole bitmap.
//
// Precondition: nothing else writes the picture between copies without calling
// Forget() first.
//
// Cost per copy: O(width x height) byte comparisons, plus one lookup per pixel
// in the changed spans; the first copy and any copy it cannot follow cost as
// CopyThroughPalette. Memory: one byte per copied pixel.
class PaletteCopyKeeper {
public:
    // Returns the part of the picture it wrote (empty when nothing changed).
    QRect Copy(const TBitmap& bitmap, QImage& target, int x, int y);

    // The picture has been written by something else: the next copy is whole.
    void Forget() { known_ = false; }

private:
    // Where the last copy went and through what: equal means the picture holds
    // colours_[indices_] over that area.
    struct Place {
        const uchar* bits = nullptr;
        qsizetype bytesPerLine = 0;
        int targetWidth = 0;
        int targetHeight = 0;
        int x = 0;
        int y = 0;
        int width = 0;
        int height = 0;
        bool operator==(const Place&) const = default;
    };

    bool known_ = false;
    Place place_;
    std::array<std::uint32_t, 256> colours_{};
    std::vector<std::uint8_t> indices_;  // width x height, top row first
};

}  // namespace vcl_detail
