#pragma once
// What a window-system expose takes away of the drawing that a form's canvas
// made on the window. Internal to the library; includes the toolkit.

#include <QRegion>
#include <QSize>

namespace vcl_detail {

// What the window system does with a window's pixels while they cannot be seen.
enum class CoveredPixels {
    // Lost: covered or unmapped parts are gone, and the window system asks for
    // them to be repainted (X11 without a compositor, which sends expose events
    // for just the uncovered region, and for all of a window mapped again).
    Lost,
    // Kept by the compositor for as long as the window is mapped. It never asks
    // for a repaint; yet the toolkit reports an expose of the whole window on
    // every focus change, resize attempt and state change, and reports the
    // window unexposed and exposed again whenever the compositor is late with a
    // frame callback (a busy compositor, or a minimised window on some
    // desktops): none of these lose a pixel (Wayland).
    Kept,
};

// The behaviour of the window system the toolkit runs on.
CoveredPixels CurrentCoveredPixels();

// Follows the exposes of one window and tells what each one has taken.
class ExposeTracker {
public:
    explicit ExposeTracker(CoveredPixels pixels) : pixels_(pixels) {}

    // The window was hidden (unmapped by the program or, on X11, minimised).
    void Hidden() { hidden_ = true; }

    // The part of the window (logical coordinates) whose drawing is gone after
    // an expose event. exposed: whether the window is exposed now; size, ratio:
    // its logical size and device pixel ratio; region: the event's region.
    //   not exposed now                               -> nothing; where covered
    //                                                    pixels are lost, the
    //                                                    window counts as hidden
    //   first expose, exposed after being hidden,
    //   or size or ratio changed                      -> the whole window
    //   otherwise                                     -> region where covered
    //                                                    pixels are lost, nothing
    //                                                    where they are kept
    QRegion Lost(bool exposed, QSize size, double ratio, const QRegion& region);

private:
    CoveredPixels pixels_;
    bool hidden_ = true;  // not yet shown
    QSize size_;
    double ratio_ = 0.0;
};

}  // namespace vcl_detail
