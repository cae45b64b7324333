/*
 * Converts a palette bitmap to a 32-bit image and hands that to the clipboard.
 */
#include "platform/clipboard.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <algorithm>

#include "platform/detail/surface.h"

void CopyToClipboard(const TBitmap& bitmap)
{
    // An empty bitmap becomes a single black pixel, as a QImage with a zero side would be null.
    QImage image(std::max(1, bitmap.Width()), std::max(1, bitmap.Height()), QImage::Format_RGB32);
    image.fill(Qt::black);
    vcl_detail::CopyThroughPalette(bitmap, image, 0, 0);
    QGuiApplication::clipboard()->setImage(image, QClipboard::Clipboard);
}
