#!/usr/bin/env bash
# Installs what is missing, builds, and starts Varnello in the folder that
# holds the shipped palettes, so that the proposed "vpdp.pal" opens at once.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/deps.sh
cmake -S . -B build >/dev/null
cmake --build build -j "$(nproc)" --target varnello palettes

if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  cat >&2 <<'MSG'
No display is available ($DISPLAY and $WAYLAND_DISPLAY are unset), so the
window cannot be shown. To run it on a virtual display instead:

    xvfb-run -a scripts/run.sh
MSG
  exit 1
fi

cd build/palettes
exec ../app/varnello
