#pragma once
// Whether the window can be shown at all, decided before the toolkit starts
// (which, without a display, would abort the program).

#include <string_view>

// True when DISPLAY (X11) or WAYLAND_DISPLAY is set, or when the user has chosen
// the toolkit's platform with QT_QPA_PLATFORM (offscreen, vnc, ...): that choice
// is theirs and is left to the toolkit. Null and empty values count as unset.
bool DisplayAvailable(const char* display, const char* waylandDisplay, const char* qtPlatform);

// The one line printed, with exit status 1, when no display is available.
inline constexpr std::string_view kNoDisplayMessage =
    "varnello: no display is available (neither DISPLAY nor WAYLAND_DISPLAY is set); "
    "to run on a virtual one: xvfb-run -a varnello";
