#pragma once
// Whether the window can be shown, decided before the toolkit starts: the
// toolkit aborts the program when none of the displays it tries can be reached.
// The displays are tried here in the toolkit's order, each by connecting to it.
//
// The toolkit's order. QT_QPA_PLATFORM, when set, is the user's list of
// platforms ("xcb", "wayland-egl", "wayland;xcb", "vnc:size=800x600"), tried in
// turn: "xcb" is X, a name that starts with "wayland" is Wayland, and any other
// platform (offscreen, vnc, ...) is left to the toolkit. Without it, Wayland comes
// first where WAYLAND_DISPLAY is set or XDG_SESSION_TYPE is "wayland", then X.
// X is the display that DISPLAY names; Wayland is the socket WAYLAND_DISPLAY
// names, "wayland-0" when unset, in XDG_RUNTIME_DIR unless it is an absolute
// path. Unset and empty variables count alike.

#include <functional>
#include <optional>
#include <string>
#include <string_view>

// The variables that choose the display.
struct DisplayEnvironment {
    std::string display = {};         // DISPLAY
    std::string waylandDisplay = {};  // WAYLAND_DISPLAY
    std::string runtimeFolder = {};   // XDG_RUNTIME_DIR
    std::string sessionType = {};     // XDG_SESSION_TYPE
    std::string qtPlatform = {};      // QT_QPA_PLATFORM
    bool waylandSocket = false;       // WAYLAND_SOCKET: a connection the compositor handed over
};

// This process's.
DisplayEnvironment CurrentDisplayEnvironment();

// How a display is tried. Each returns nullopt when it could connect; otherwise
// why not, in a few words ("Connection refused"), or empty when that is unknown.
struct DisplayConnectors {
    std::function<std::optional<std::string>(const std::string& display)> x;
    std::function<std::optional<std::string>(const std::string& socketPath)> wayland;
};

// The one line to print (without a newline), with exit status 1, when no
// display the toolkit would try can be reached; nullopt when one can, or when
// the user's platform is left to the toolkit. Tries each display at most once,
// in order, and stops at the first that connects. The line names what could not
// be reached, and says when it was the user's choice of platform that failed.
std::optional<std::string> DisplayProblem(const DisplayEnvironment& environment,
                                          const DisplayConnectors& connect);

// The line when no display is named at all and none was chosen.
inline constexpr std::string_view kNoDisplayMessage =
    "varnello: no display is available (neither DISPLAY nor WAYLAND_DISPLAY is set); "
    "to run on a virtual one: xvfb-run -a varnello";
