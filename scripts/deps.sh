#!/usr/bin/env bash
# Installs the Debian packages that building, running and testing need, and only
# those that are missing. Uses sudo when not run as root.
set -euo pipefail

PACKAGES=(
  cmake make g++ pkg-config
  qt6-base-dev            # Qt 6 Widgets
  libgtest-dev            # GoogleTest
  libbenchmark-dev        # Google Benchmark
  xvfb xauth              # a virtual X display for the GUI tests
  xdotool libx11-dev      # driving the real program from outside in its exit test
  xclip                   # reading the picture back from the clipboard
  fonts-dejavu-core       # the usual default sans (the font tests compare against it)
  fonts-liberation2       # Liberation Sans: the scale's labels fit before the ticks
  qt6-wayland             # Qt's Wayland platform, for the tests under a Wayland compositor
  weston                  # that compositor, nested in the virtual X display
  appstream               # appstreamcli: the install test validates the AppStream metadata
  clang libclang-rt-14-dev  # fuzz targets (libFuzzer, sanitizers)
  clang-tidy clang-format   # static checks
  libxcb1-dev             # fault tests: closing the window from outside
  inotify-tools           # the install test: watching a palette being read
  desktop-file-utils      # desktop-file-validate
  dbus-daemon             # dbus-run-session: a session bus as on a desktop
  dpkg-dev                # dpkg-shlibdeps for the Debian package
  sox                     # the stream tests make sound files with a standard tool
  libsndfile1-dev         # sound files read as streams
  python3-numpy           # the npy tests save arrays with numpy itself
)
PACKAGES+=("${VARNELLO_EXTRA_PACKAGES[@]:-}")

missing=()
for p in "${PACKAGES[@]}"; do
  [ -n "$p" ] || continue
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing missing packages: ${missing[*]}"
  SUDO=""
  if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
