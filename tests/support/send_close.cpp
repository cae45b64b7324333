// Asks an X11 window to close the way a window manager's close box does: a
// WM_DELETE_WINDOW message of the WM_PROTOCOLS protocol, on the display named
// by $DISPLAY.
//   send_close WINDOW_ID
// Exit status 0 when sent, 1 when there is no display or the window is gone, 2
// on a usage error.

#include <cstdio>
#include <cstdlib>

#include "support/x11_client.h"

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: send_close WINDOW_ID\n");
        return 2;
    }
    X11Client display;
    if (!display.Connected()) {
        std::fprintf(stderr, "send_close: no display\n");
        return 1;
    }
    const auto window = static_cast<std::uint32_t>(std::strtoul(argv[1], nullptr, 0));
    if (!display.RequestClose(window)) {
        std::fprintf(stderr, "send_close: window %s is gone\n", argv[1]);
        return 1;
    }
    return 0;
}
