#!/usr/bin/env bash
# Builds the Debian package in build-deb/ with Debian's compiler and hardening
# flags, checks it with lintian (errors and warnings fail), and starts the
# packaged program from its desktop entry on a virtual display.
#   scripts/package.sh          -> build-deb/varnello_<version>_<arch>.deb
#   scripts/package.sh --apt    also installs it with apt-get, starts the
#                               installed program from /usr/share/applications,
#                               and removes it again (changes the system: root)
set -euo pipefail
cd "$(dirname "$0")/.."

apt_round_trip=false
case "${1:-}" in
  "") ;;
  --apt) apt_round_trip=true ;;
  *) echo "usage: $0 [--apt]" >&2; exit 2 ;;
esac

VARNELLO_EXTRA_PACKAGES=lintian scripts/deps.sh

build=build-deb
# Debian's flags: -O2 -g, _FORTIFY_SOURCE, stack protector, PIE, relro, now.
eval "$(DEB_BUILD_MAINT_OPTIONS=hardening=+all dpkg-buildflags --export=sh)"
export CXXFLAGS="$CPPFLAGS $CXXFLAGS"
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=None -DCMAKE_INSTALL_PREFIX=/usr \
  -DVARNELLO_TESTS=OFF -DVARNELLO_BENCH=OFF >/dev/null
cmake --build "$build" -j "$(nproc)"
rm -f "$build"/varnello_*.deb
(cd "$build" && cpack -G DEB)
debs=("$build"/varnello_*.deb)
deb="${debs[0]}"
[ ${#debs[@]} -eq 1 ] && [ -f "$deb" ] || { echo "cpack made no single package" >&2; exit 1; }
dpkg-deb --info "$deb"
dpkg-deb --contents "$deb"

echo "== lintian $deb"
lintian --fail-on error,warning --info --display-experimental --pedantic "$deb"

# The closer and the picture probe of the desktop-launch check, built on their
# own: the package build leaves the tests out.
for tool in send_close window_picture; do
  c++ -std=c++20 -O2 -Wall -Wextra -Itests "tests/support/$tool.cpp" tests/support/x11_client.cpp \
    $(pkg-config --cflags --libs xcb) -o "$build/$tool"
done
launch_tools=(--closer "$build/send_close" --probe "$build/window_picture")
bash tests/install/desktop_launch.sh "${launch_tools[@]}" --deb "$deb"

if $apt_round_trip; then
  SUDO=""
  if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
  if dpkg-query -W -f='${Status}' varnello 2>/dev/null | grep -q 'install ok installed'; then
    echo "varnello is already installed; not touching it" >&2
    exit 1
  fi
  echo "== apt-get install ./$deb"
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -q "./$deb"
  installed_ok=true
  bash tests/install/desktop_launch.sh "${launch_tools[@]}" --installed /usr ||
    installed_ok=false
  echo "== apt-get purge varnello"
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get purge -y -q varnello
  leftovers=()
  for p in /usr/bin/varnello /usr/share/varnello /usr/share/applications/varnello.desktop \
           /usr/share/icons/hicolor/scalable/apps/varnello.svg /usr/share/doc/varnello \
           /usr/share/man/man1/varnello.1.gz /usr/share/metainfo/org.example.varnello.metainfo.xml; do
    if [ -e "$p" ]; then leftovers+=("$p"); fi
  done
  if [ ${#leftovers[@]} -gt 0 ]; then
    echo "left behind after purge: ${leftovers[*]}" >&2
    exit 1
  fi
  $installed_ok || { echo "the installed program failed its desktop launch" >&2; exit 1; }
  echo "apt-get install and purge: clean"
fi
echo "package: $deb"
