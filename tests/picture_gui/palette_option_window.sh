#!/usr/bin/env bash
# The real program started as `varnello --palette FILE --rate 100` in a folder
# without any palette: its window comes up with no palette dialog before it,
# and closing it ends the program with status 0. Every wait is for a condition
# and bounded; the program never outlives the script.
#   palette_option_window.sh VARNELLO SEND_CLOSE
set -euo pipefail
program=$1 send_close=$2
. "$(dirname "${BASH_SOURCE[0]}")/../support/wait.sh"

use_scratch_folder
head -c 1024 /dev/zero >"$work/given.pal"
mkdir "$work/elsewhere"
cd "$work/elsewhere"

start_with_window "$work/program.log" "Varnello" "$program" --palette ../given.pal --rate 100 ||
  { pid=$STARTED_PID; fail "no main window"; }
pid=$STARTED_PID main=$STARTED_WINDOW
# The palette dialog would have come first, before the main window.
if x_client xdotool search --name '^Open Palette File$' >/dev/null 2>&1; then
  fail "a palette dialog was shown although --palette named the file"
fi
kill -0 "$pid" 2>/dev/null || fail "program ended early"

close_and_reap "$send_close" "$main" "$pid" || fail "program still running after its window was closed"
pid=""
status=$EXIT_STATUS
echo "exit code $status"
[ "$status" -eq 0 ]
