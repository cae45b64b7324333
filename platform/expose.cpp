/*
 * Works out which part of a window has to be drawn again after an expose event, given whether the
 * platform keeps covered pixels.
 */
#include "platform/detail/expose.h"

#include <QGuiApplication>

namespace vcl_detail {

CoveredPixels CurrentCoveredPixels()
{
    // "wayland", "wayland-egl", ...
    return QGuiApplication::platformName().startsWith(QLatin1String("wayland")) ? CoveredPixels::Kept
                                                                                : CoveredPixels::Lost;
}

QRegion ExposeTracker::Lost(bool exposed, QSize size, double ratio, const QRegion& region)
{
    if (!exposed) {
        if (pixels_ == CoveredPixels::Lost)
            hidden_ = true;
        return {};
    }
    const QRect window(QPoint(0, 0), size);
    // After a hide, or with a new size or ratio, the whole window counts as lost, whatever region
    // the event names.
    if (hidden_ || size != size_ || ratio != ratio_) {
        hidden_ = false;
        size_ = size;
        ratio_ = ratio;
        return window;
    }
    return pixels_ == CoveredPixels::Lost ? region.intersected(window) : QRegion();
}

}  // namespace vcl_detail
