#pragma once
// What a canvas draws on: a picture that a control keeps and paints from.
// Internal to the library; includes the toolkit.

#include <QImage>

#include "platform/bitmap.h"

namespace vcl_detail {

class CanvasSurface {
public:
    // The picture to draw into, in logical pixels (its device pixel ratio set);
    // made at first use. Any deferred work is finished first.
    virtual QImage& Target() = 0;
    // Called after drawing into Target(): schedule a repaint.
    virtual void Changed() = 0;
    // Copies a whole 8-bit bitmap through its palette to (x, y). The default
    // converts at once; a surface may defer the copy until it is painted.
    virtual void DrawBitmap(int x, int y, const TBitmap& bitmap);

protected:
    ~CanvasSurface() = default;
};

}  // namespace vcl_detail
