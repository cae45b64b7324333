#pragma once
// Asks a top-level X window to close the way a window manager's close box does: a
// WM_PROTOCOLS client message carrying WM_DELETE_WINDOW, sent from a connection of
// its own (so it can come from another process, at any moment).

#include <cstdint>

namespace faulttest {

// Sends the close request to `window` on the display named by $DISPLAY. Returns
// false when the display cannot be opened.
bool SendCloseRequest(std::uint32_t window);

}  // namespace faulttest
