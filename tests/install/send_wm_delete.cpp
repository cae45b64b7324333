// send_wm_delete WINDOW-ID
// Asks a top-level window to close the way a window manager's close box does:
// a WM_PROTOCOLS client message carrying WM_DELETE_WINDOW. Works without a
// window manager (bare Xvfb), where wmctrl and Alt+F4 do nothing.
// Exit status: 0 sent, 1 bad use or no display, 2 the window does not take
// WM_DELETE_WINDOW or does not exist.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <span>

namespace {

bool g_xError = false;

int NoteError(Display*, XErrorEvent*) {
  g_xError = true;
  return 0;
}

struct DisplayCloser {
  void operator()(Display* d) const { XCloseDisplay(d); }
};

struct XFreeDeleter {
  void operator()(Atom* p) const { XFree(p); }
};

bool ListsProtocol(Display* display, Window window, Atom protocol) {
  Atom* raw = nullptr;
  int count = 0;
  if (!XGetWMProtocols(display, window, &raw, &count)) return false;
  const std::unique_ptr<Atom, XFreeDeleter> owned(raw);
  for (const Atom a : std::span(raw, static_cast<std::size_t>(count)))
    if (a == protocol) return true;
  return false;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s WINDOW-ID\n", argv[0]);
    return 1;
  }
  char* end = nullptr;
  errno = 0;
  const unsigned long id = std::strtoul(argv[1], &end, 0);
  if (errno != 0 || end == argv[1] || *end != '\0' || id == 0) {
    std::fprintf(stderr, "%s: not a window id: %s\n", argv[0], argv[1]);
    return 1;
  }
  const std::unique_ptr<Display, DisplayCloser> display(XOpenDisplay(nullptr));
  if (!display) {
    std::fprintf(stderr, "%s: cannot open the display\n", argv[0]);
    return 1;
  }
  XSetErrorHandler(NoteError);
  const auto window = static_cast<Window>(id);
  const Atom protocols = XInternAtom(display.get(), "WM_PROTOCOLS", False);
  const Atom deleteWindow = XInternAtom(display.get(), "WM_DELETE_WINDOW", False);
  if (!ListsProtocol(display.get(), window, deleteWindow) || g_xError) {
    std::fprintf(stderr, "%s: window %#lx does not take WM_DELETE_WINDOW\n", argv[0], id);
    return 2;
  }

  XEvent event{};
  event.xclient.type = ClientMessage;
  event.xclient.window = window;
  event.xclient.message_type = protocols;
  event.xclient.format = 32;
  event.xclient.data.l[0] = static_cast<long>(deleteWindow);
  event.xclient.data.l[1] = CurrentTime;
  XSendEvent(display.get(), window, False, NoEventMask, &event);
  XSync(display.get(), False);
  if (g_xError) {
    std::fprintf(stderr, "%s: sending to window %#lx failed\n", argv[0], id);
    return 2;
  }
  return 0;
}
