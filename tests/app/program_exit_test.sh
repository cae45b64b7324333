#!/usr/bin/env bash
# Runs the real program in a folder holding the shipped palettes, accepts the
# proposed palette in its dialog with Enter, waits for the main window, closes
# it through the close protocol and expects exit code 0.
#   program_exit_test.sh VARNELLO SEND_CLOSE PALETTE_DIR
set -euo pipefail
program=$1 send_close=$2 palettes=$3

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp "$palettes"/*.pal "$work"/
cd "$work"

"$program" &
pid=$!

find_window() {  # title; prints the id of the visible window with that title
  timeout 30 xdotool search --sync --onlyvisible --name "^$1\$" | head -n 1
}

dialog=$(find_window "Open Palette File")
[ -n "$dialog" ] || { echo "no palette dialog"; kill "$pid"; exit 1; }
xdotool windowfocus --sync "$dialog"
xdotool key --clearmodifiers Return

main=$(find_window "Varnello")
[ -n "$main" ] || { echo "no main window"; kill "$pid"; exit 1; }
kill -0 "$pid" || { echo "program ended early"; exit 1; }

"$send_close" "$main"
for _ in $(seq 1 300); do
  kill -0 "$pid" 2>/dev/null || break
  sleep 0.1
done
if kill -0 "$pid" 2>/dev/null; then
  echo "program still running after its window was closed"
  kill "$pid"
  exit 1
fi
set +e
wait "$pid"
status=$?
set -e
echo "exit code $status"
[ "$status" -eq 0 ]
