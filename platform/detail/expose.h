#pragma once
// What a window-system expose takes away of the drawing that a form's canvas
// made on the window. Internal to the library; includes the toolkit.

#include <QRegion>
#include <QSize>

namespace vcl_detail {

// What the window system does with a window's pixels while it is covered.
enum class CoveredPixels {
    // Lost: it asks for the uncovered region to be repainted (X11 without a
    // compositor, which then sends expose events for just that region).
    Lost,
    // Kept by the compositor, which never asks for a repaint of a window that
    // stays visible; the toolkit still reports an expose of the whole window on
    // every focus change, resize attempt and state change (Wayland).
    Kept,
};

// The behaviour of the window system the toolkit runs on.
CoveredPixels CurrentCoveredPixels();

// Follows the expose events of one window and tells what each one has taken.
class ExposeTracker {
public:
    explicit ExposeTracker(CoveredPixels pixels) : pixels_(pixels) {}

    // The part of the window (logical coordinates) whose drawing is gone after
    // an expose event. exposed: whether the window is exposed now; size, ratio:
    // its logical size and device pixel ratio; region: the event's region.
    //   not exposed now                           -> nothing (remembered)
    //   exposed after it was not, or size changed -> the whole window
    //   otherwise                                 -> region where covered pixels
    //                                                are lost, nothing where kept
    QRegion Lost(bool exposed, QSize size, double ratio, const QRegion& region);

private:
    CoveredPixels pixels_;
    bool exposed_ = false;
    QSize size_;
    double ratio_ = 0.0;
};

}  // namespace vcl_detail
