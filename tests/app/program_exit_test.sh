#!/usr/bin/env bash
# Runs the real program in a folder holding the shipped palettes, accepts the
# proposed palette in its dialog with Enter, waits for the main window, closes
# it through the close protocol and expects exit code 0. Every wait is for a
# condition and bounded; the program never outlives the script.
#   program_exit_test.sh VARNELLO SEND_CLOSE PALETTE_DIR
set -euo pipefail
program=$1 send_close=$2 palettes=$3
. "$(dirname "${BASH_SOURCE[0]}")/../support/wait.sh"

work=$(mktemp -d)
pid=""
cleanup() {
  stop_process "$pid"
  rm -rf "$work"
}
trap cleanup EXIT
fail() {
  echo "FAIL: $*" >&2
  if [ -s "$work/program.log" ]; then sed 's/^/  program: /' "$work/program.log" >&2; fi
  exit 1
}

cp "$palettes"/*.pal "$work"/
cd "$work"

# Its output goes to a file: a program still running cannot hold the test's
# output open (the test runner waits for that to close). Started again when the
# display refused its connection (see wait.sh).
for try in 1 2 3; do
  "$program" >"$work/program.log" 2>&1 </dev/null &
  pid=$!
  dialog=$(find_window "Open Palette File" "$pid") && break
  [ "$try" -lt 3 ] && process_ended "$pid" && display_refused "$work/program.log" || fail "no palette dialog"
  wait "$pid" || true
  echo "the display refused the program's connection; started again"
done
focus_window "$dialog" || fail "could not focus the palette dialog"
press_keys Return || fail "could not press Return"

main=$(find_window "Varnello" "$pid") || fail "no main window"
kill -0 "$pid" 2>/dev/null || fail "program ended early"

x_client "$send_close" "$main" || fail "could not send the close request"
wait_until "$WAIT_PATIENCE" "the program ended after its window was closed" process_ended "$pid" ||
  fail "program still running after its window was closed"
status=0
wait "$pid" || status=$?
pid=""
echo "exit code $status"
[ "$status" -eq 0 ] || fail "exit code $status"
