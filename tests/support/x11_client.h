#pragma once
// A second client of the X display, for driving another process's windows the
// way a window manager and a user would: find a top-level window by title,
// give it the keyboard focus, ask it to close (the close box), press a key in
// it, read its pixels. Errors of the display (a window that went away while it
// was looked at) end nothing: the call reports that it found or did nothing.

#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

struct xcb_connection_t;

class X11Client {
public:
    X11Client();  // connects to $DISPLAY
    ~X11Client();
    X11Client(const X11Client&) = delete;
    X11Client& operator=(const X11Client&) = delete;

    bool Connected() const { return connection_ != nullptr; }

    // A mapped top-level window of process pid (by _NET_WM_PID) whose title is
    // title; 0 when there is none.
    std::uint32_t FindWindow(std::int64_t pid, const std::string& title);
    // The same, retried until it shows or the timeout has passed.
    std::uint32_t WaitForWindow(std::int64_t pid, const std::string& title,
                                std::chrono::milliseconds timeout);

    // Gives the window the keyboard focus, as a window manager does for the
    // window a user picks, and waits until the display reports it focused.
    // False when it is not focused by the timeout. A program handles the focus
    // change before any key sent after this returns.
    bool Focus(std::uint32_t window, std::chrono::milliseconds timeout);

    // WM_DELETE_WINDOW, as a window manager sends when the close box is clicked.
    void RequestClose(std::uint32_t window);
    // A press and release of the key with this keysym, sent to the window.
    void PressKey(std::uint32_t window, std::uint32_t keysym, std::uint16_t modifiers = 0);

    // The window's pixels in the rectangle, as 0x00RRGGBB, row by row from the
    // top; empty on failure.
    std::vector<std::uint32_t> Pixels(std::uint32_t window, int x, int y, int width, int height);

private:
    std::uint32_t Atom(const char* name);
    std::uint8_t Keycode(std::uint32_t keysym);

    xcb_connection_t* connection_ = nullptr;
    std::uint32_t root_ = 0;
};
