# Waiting in test scripts. Every wait is for a condition, bounded in time, and
# says what did not happen when it runs out; every external command runs under
# a time limit. Source it (bash):
#   . "$(dirname "${BASH_SOURCE[0]}")/../support/wait.sh"
# Needs coreutils' timeout; the window helpers need xdotool and an X display.

# Seconds a script waits for something that normally takes milliseconds: far
# more than it takes on a loaded machine, so running out means it will not come.
: "${WAIT_PATIENCE:=30}"
# Seconds a single external command (one look at the windows, one key press)
# may take before it is killed.
: "${COMMAND_LIMIT:=20}"
# The status a condition returns when what it waits for can no longer come (the
# process that was to bring it has ended): the wait gives up at once. (Not 1 or
# 2, which grep, test and most tools return for "no" and for errors.)
WAIT_HOPELESS=99

# bounded SECONDS COMMAND...
# Runs COMMAND; kills it (TERM, KILL 5 s later) when it runs longer than
# SECONDS. Returns its status, 124 when it was killed.
bounded() {
  local limit=$1
  shift
  timeout --kill-after=5 "$limit" "$@"
}

# wait_until SECONDS WHAT COMMAND...
# Runs COMMAND until it succeeds (status 0), at most SECONDS long; COMMAND
# bounds its own external commands. Gives up at once when COMMAND returns
# $WAIT_HOPELESS (the awaited event can no longer come). On timeout prints "WHAT: did not
# happen within SECONDS s" to stderr. Returns 0 when COMMAND succeeded, else 1.
# WHAT states the awaited event.
wait_until() {
  local limit=$1 what=$2
  shift 2
  local deadline=$((SECONDS + limit))
  local status
  while :; do
    status=0
    "$@" || status=$?
    [ "$status" -eq 0 ] && return 0
    # The condition can no longer come about (its own message said why).
    [ "$status" -eq "$WAIT_HOPELESS" ] && return 1
    if [ "$SECONDS" -ge "$deadline" ]; then
      echo "$what: did not happen within $limit s" >&2
      return 1
    fi
    sleep 0.05 # the polling period
  done
}

# ---------------------------------------------------------------- processes

# process_ended PID: true once PID is gone (bash reaps its own children as
# they end).
process_ended() {
  ! kill -0 "$1" 2>/dev/null
}

# stop_process PID: asks PID to end (TERM), kills it when it has not ended 10 s
# later, and reaps it when it is a child of this shell. Nothing when PID is
# empty or gone.
stop_process() {
  local pid=$1
  [ -n "$pid" ] || return 0
  if kill -0 "$pid" 2>/dev/null; then
    kill "$pid" 2>/dev/null || true
    wait_until 10 "process $pid ended on TERM" process_ended "$pid" 2>/dev/null ||
      kill -9 "$pid" 2>/dev/null || true
  fi
  wait "$pid" 2>/dev/null || true
}

# ---------------------------------------------------------------- X11 windows

# The X server (Xvfb) drops a new connection that arrives within a millisecond
# or so of another client's disconnecting: the client sees the display closed
# before it could say anything. A client that could not open the display has
# done nothing, so it is simply started again.

# x_client COMMAND...: runs an X client, bounded; starts it again (five tries
# in all) when it could not open the display. Its status is the last try's.
x_client() {
  local err status try
  err=$(mktemp)
  for try in 1 2 3 4 5; do
    status=0
    bounded "$COMMAND_LIMIT" "$@" 2>"$err" || status=$?
    [ "$status" -ne 0 ] && grep -qsiE "open display|no display" "$err" || break
  done
  cat "$err" >&2
  rm -f "$err"
  return "$status"
}

# display_refused LOG: the Qt program whose output is in LOG ended because the
# display refused its connection (see above); it can be started again.
display_refused() {
  grep -qs "could not connect to display" "$1"
}

# window_titled TITLE: looks for a visible window titled exactly TITLE (plain
# text, no pattern characters) for a few seconds on one connection; prints the
# id of the first one. Fails when there is none by then, and when xdotool
# fails, as it does when a window goes away while it walks the window tree (an
# X error, "BadWindow"): the caller looks again.
window_titled() {
  local ids
  ids=$(COMMAND_LIMIT=5 x_client xdotool search --sync --onlyvisible --name "^$1\$" 2>/dev/null) || return 1
  [ -n "$ids" ] || return 1
  printf '%s\n' "${ids%%$'\n'*}"
}

wait_found_window=""
_look_for_window() { # TITLE [PID]
  if [ -n "${2:-}" ] && process_ended "$2"; then
    echo "process $2 ended while its window \"$1\" was awaited" >&2
    return "$WAIT_HOPELESS"
  fi
  wait_found_window=$(window_titled "$1")
}

# find_window TITLE [PID]: waits for a visible window titled exactly TITLE and
# prints its id. Given the PID of the program that is to show it, gives up as
# soon as that process has ended.
find_window() {
  local status=0
  wait_until "$WAIT_PATIENCE" "a visible window titled \"$1\"" _look_for_window "$@" || status=$?
  [ "$status" -eq 0 ] || return 1
  printf '%s\n' "$wait_found_window"
}

# window_has_focus ID: the window has the keyboard focus.
window_has_focus() {
  [ "$(x_client xdotool getwindowfocus 2>/dev/null)" = "$1" ]
}

_focus_once() {
  window_has_focus "$1" && return 0
  x_client xdotool windowfocus "$1" 2>/dev/null
  return 1 # checked on the next try
}

# focus_window ID: gives the window the keyboard focus, as a window manager
# does for the window a user picks, and waits until the display reports it
# focused. The program handles that focus change before any key pressed after
# this returns.
focus_window() {
  wait_until "$WAIT_PATIENCE" "window $1 has the keyboard focus" _focus_once "$1"
}

# press_keys KEY...: presses the keys (xdotool names, "alt+r") in the focused
# window.
press_keys() {
  x_client xdotool key --clearmodifiers "$@"
}

# start_with_window LOG TITLE COMMAND...
# Starts COMMAND in the background, its output in LOG (a program still running
# cannot then hold the test's output open, which the test runner waits for to
# close), and waits for its visible window TITLE. Started again, three tries in
# all, when the display refused its connection (see display_refused). Sets
# STARTED_PID (also when it fails, so that the caller can stop the process) and
# STARTED_WINDOW. Returns 1 when no such window came.
start_with_window() {
  local log=$1 title=$2 try
  shift 2
  for try in 1 2 3; do
    "$@" >"$log" 2>&1 </dev/null &
    STARTED_PID=$!
    STARTED_WINDOW=$(find_window "$title" "$STARTED_PID") && return 0
    [ "$try" -lt 3 ] && process_ended "$STARTED_PID" && display_refused "$log" || return 1
    wait "$STARTED_PID" || true
    echo "the display refused the program's connection; started again"
  done
}

# close_and_reap CLOSER WINDOW PID
# Asks WINDOW to close through CLOSER (a program that takes the window id, as
# tests/support/send_close does) and waits until process PID, a child of this
# shell, has ended; sets EXIT_STATUS to its exit status. Returns 1 when the
# request could not be sent or the process did not end.
close_and_reap() {
  local closer=$1 window=$2 pid=$3
  x_client "$closer" "$window" || { echo "could not send the close request" >&2; return 1; }
  wait_until "$WAIT_PATIENCE" "the program ended after its window was closed" process_ended "$pid" || return 1
  EXIT_STATUS=0
  wait "$pid" || EXIT_STATUS=$?
}

# use_scratch_folder
# For a script that runs the program: makes a scratch folder $work (the
# program's output goes to $work/program.log) and, on exit, stops the process
# whose id is in $pid (if any) and removes the folder. `fail MESSAGE` prints
# MESSAGE and the program's output and ends the script with status 1.
use_scratch_folder() {
  work=$(mktemp -d)
  pid=""
  trap 'stop_process "$pid"; rm -rf "$work"' EXIT
  fail() {
    echo "FAIL: $*" >&2
    if [ -s "$work/program.log" ]; then sed 's/^/  program: /' "$work/program.log" >&2; fi
    exit 1
  }
}
