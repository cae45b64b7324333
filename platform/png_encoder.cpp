#include "platform/png_encoder.h"

#include <QBuffer>
#include <QImage>

#include "platform/detail/surface.h"

namespace {
constexpr int kDotsPerMeterAt96Dpi = 3780;  // 96 / 0.0254, rounded
}

std::vector<std::uint8_t> EncodePng(const TBitmap& bitmap)
{
    if (bitmap.Width() <= 0 || bitmap.Height() <= 0)
        return {};
    QImage image(bitmap.Width(), bitmap.Height(), QImage::Format_RGB32);
    vcl_detail::CopyThroughPalette(bitmap, image, 0, 0);
    // Fixed, so that the bytes do not depend on the screen the program runs on.
    image.setDotsPerMeterX(kDotsPerMeterAt96Dpi);
    image.setDotsPerMeterY(kDotsPerMeterAt96Dpi);

    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (!image.save(&buffer, "PNG"))
        return {};
    return {bytes.begin(), bytes.end()};
}
