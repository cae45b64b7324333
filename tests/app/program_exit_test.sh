#!/usr/bin/env bash
# Runs the real program in a folder holding the shipped palettes, accepts the
# proposed palette in its dialog with Enter, waits for the main window, closes
# it through the close protocol and expects exit code 0. Every wait is for a
# condition and bounded; the program never outlives the script.
#   program_exit_test.sh VARNELLO SEND_CLOSE PALETTE_DIR
set -euo pipefail
program=$1 send_close=$2 palettes=$3
. "$(dirname "${BASH_SOURCE[0]}")/../support/wait.sh"

use_scratch_folder

cp "$palettes"/*.pal "$work"/
cd "$work"

start_with_window "$work/program.log" "Open Palette File" "$program" || { pid=$STARTED_PID; fail "no palette dialog"; }
pid=$STARTED_PID dialog=$STARTED_WINDOW
focus_window "$dialog" || fail "could not focus the palette dialog"
press_keys Return || fail "could not press Return"

main=$(find_window "Varnello" "$pid") || fail "no main window"
kill -0 "$pid" 2>/dev/null || fail "program ended early"

close_and_reap "$send_close" "$main" "$pid" || fail "program still running after its window was closed"
pid=""
status=$EXIT_STATUS
echo "exit code $status"
[ "$status" -eq 0 ] || fail "exit code $status"
