#!/usr/bin/env bash
# Makes docs/screenshot.png from the real program on a virtual display: starts
# it in the folder of the shipped palettes, accepts the proposed palette,
# optionally presses Run and lets it draw for some seconds, then grabs the
# window.
#   docs/make_screenshot.sh [SECONDS_OF_RUN]
# Needs a build in build/ (scripts/test.sh makes one).
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
seconds=${1:-0}

if [ -z "${XVFB_INSIDE:-}" ]; then
  XVFB_INSIDE=1 exec xvfb-run -a -s "-screen 0 1024x768x24" "$0" "$@"
fi

cd build/palettes
QT_QPA_PLATFORM=xcb ../app/varnello &
pid=$!
trap 'kill "$pid" 2>/dev/null || true' EXIT

dialog=$(timeout 30 xdotool search --sync --onlyvisible --name '^Open Palette File$' | head -n 1)
xdotool windowfocus --sync "$dialog"
xdotool key --clearmodifiers Return
main=$(timeout 30 xdotool search --sync --onlyvisible --name '^Varnello$' | head -n 1)
xdotool windowfocus --sync "$main"
sleep 1
if [ "$seconds" != 0 ]; then
  xdotool key --clearmodifiers alt+r
  sleep "$seconds"
fi
"$root"/build/tests/app/grab_window "$main" "$root"/docs/screenshot.png
echo "wrote docs/screenshot.png"
