#!/usr/bin/env bash
# The real program started as `varnello --palette FILE --rate 100` in a folder
# without any palette: its window comes up with no palette dialog before it,
# and closing it ends the program with status 0.
#   palette_option_window.sh VARNELLO SEND_CLOSE
set -euo pipefail
program=$1 send_close=$2

work=$(mktemp -d)
pid=""
cleanup() {
  if [ -n "$pid" ] && kill -0 "$pid" 2>/dev/null; then kill "$pid"; fi
  rm -rf "$work"
}
trap cleanup EXIT
head -c 1024 /dev/zero >"$work/given.pal"
mkdir "$work/elsewhere"
cd "$work/elsewhere"

"$program" --palette ../given.pal --rate 100 &
pid=$!

main=$(timeout 30 xdotool search --sync --onlyvisible --name '^Varnello$' | head -n 1) || true
[ -n "$main" ] || { echo "no main window"; exit 1; }
# The palette dialog would have come first, before the main window.
if xdotool search --name '^Open Palette File$' >/dev/null 2>&1; then
  echo "a palette dialog was shown although --palette named the file"
  exit 1
fi
kill -0 "$pid" || { echo "program ended early"; exit 1; }

"$send_close" "$main"
status=0
timeout 30 tail --pid="$pid" -f /dev/null || { echo "program still running after its window was closed"; exit 1; }
wait "$pid" || status=$?
pid=""
echo "exit code $status"
[ "$status" -eq 0 ]
