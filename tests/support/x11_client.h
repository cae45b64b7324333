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
    X11Client();                                     // connects to $DISPLAY
    explicit X11Client(const std::string& display);  // ":N"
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
    // False when it could not be sent (no display, or the window is gone).
    bool RequestClose(std::uint32_t window);
    // A press and release of the key with this keysym, sent to the window.
    void PressKey(std::uint32_t window, std::uint32_t keysym, std::uint16_t modifiers = 0);

    // The window's pixels in the rectangle, as 0x00RRGGBB, row by row from the
    // top; empty on failure.
    std::vector<std::uint32_t> Pixels(std::uint32_t window, int x, int y, int width, int height);

    // --- Windows of this client and of others, as another program or a window
    // manager handles them. Each call has been carried out by the server when
    // it returns.

    // A mapped top-level window titled title, of any process; 0 when there is none.
    std::uint32_t FindWindowNamed(const std::string& title);
    // A top-level window filled with the colour 0xRRGGBB, mapped at (x, y) of
    // the root window, above the others.
    std::uint32_t CreateWindow(int x, int y, int width, int height, std::uint32_t rgb);
    void MoveWindow(std::uint32_t window, int x, int y);
    // What a window manager does to minimise a window and to restore it.
    void UnmapWindow(std::uint32_t window);
    void MapWindow(std::uint32_t window);
    bool Viewable(std::uint32_t window);
    // Where the window's top-left corner lies on the root window.
    bool RootPosition(std::uint32_t window, int& x, int& y);
    std::uint32_t Root() const { return root_; }

private:
    std::uint32_t Find(std::int64_t pid, bool anyPid, const std::string& title);
    void Sync();
    std::uint32_t Atom(const char* name);
    std::uint8_t Keycode(std::uint32_t keysym);

    xcb_connection_t* connection_ = nullptr;
    std::uint32_t root_ = 0;
};
