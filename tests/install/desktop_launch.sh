#!/usr/bin/env bash
# Puts Varnello somewhere the way a user gets it, then starts it the way the
# desktop entry does and drives it with real key presses:
#   --install BUILD_DIR  cmake --install into a scratch prefix
#   --cpack BUILD_DIR    build the Debian package with CPack, then as --deb
#   --deb FILE           unpack the package into a scratch root (dpkg-deb -x)
#   --installed PREFIX   already installed there (say /usr, by apt-get)
#   --closer PROGRAM     sends WM_DELETE_WINDOW to a window id (tests/support/send_close)
#   --probe PROGRAM      tells what the window's picture shows (tests/support/window_picture)
#
# Checks the installed files, --version and --render without a display (the
# shipped palette found beside the program), the desktop entry
# (desktop-file-validate) and the AppStream metadata (appstreamcli validate, offline),
# starts the entry's Exec in the entry's Path, accepts the palette dialog with
# Return and checks that the program read vpdp.pal from that folder, presses
# Alt+R and sees sweeps drawn in the picture, presses Alt+S and sees the picture
# fade to the grid alone, closes the window as a window manager's close box
# would, and expects exit status 0. Every wait is for a condition and bounded,
# and every command runs under a time limit (tests/support/wait.sh).
#
# Uses an X server of its own, so its focus changes and key presses cannot
# reach windows of tests running beside it. Needs Xvfb, xdotool,
# inotifywait, desktop-file-validate, appstreamcli, dbus-run-session; dpkg-deb
# and cpack for the package.
set -euo pipefail
. "$(dirname "${BASH_SOURCE[0]}")/../support/wait.sh"

readonly BUILD_LIMIT=240  # seconds for installing or packaging the build tree

usage="usage: $0 --closer PROGRAM --probe PROGRAM (--install BUILD_DIR | --cpack BUILD_DIR | --deb FILE | --installed PREFIX)"
mode=""
source_arg=""
closer=""
probe=""
while [ $# -gt 0 ]; do
  case "$1" in
    --install|--cpack|--deb|--installed) mode="${1#--}"; source_arg="${2:?$1 needs an argument}"; shift 2 ;;
    --closer) closer="${2:?--closer needs an argument}"; shift 2 ;;
    --probe) probe="${2:?--probe needs an argument}"; shift 2 ;;
    *) echo "$usage" >&2; exit 2 ;;
  esac
done
if [ -z "$mode" ] || [ -z "$closer" ] || [ -z "$probe" ]; then
  echo "$usage" >&2
  exit 2
fi

scratch="$(mktemp -d "${TMPDIR:-/tmp}/varnello-install-test.XXXXXX")"
program_log="$scratch/program.log"
prog_pid="" watch_pid="" xvfb_pid=""

cleanup() {
  # The program runs in a process group of its own, with its session bus.
  if [ -n "$prog_pid" ]; then kill -- "-$prog_pid" 2>/dev/null || true; fi
  stop_process "$prog_pid"
  stop_process "$watch_pid"
  stop_process "$xvfb_pid"
  rm -rf "$scratch"
}
trap cleanup EXIT

fail() {
  echo "FAIL: $*" >&2
  if [ -s "$program_log" ]; then sed 's/^/  program: /' "$program_log" >&2; fi
  if [ -s "$scratch/xvfb.log" ]; then sed 's/^/  Xvfb: /' "$scratch/xvfb.log" >&2; fi
  exit 1
}
step() { echo "-- $*"; }

# --- 1. Install ------------------------------------------------------------
root=""
case "$mode" in
  install)
    step "cmake --install $source_arg --prefix <scratch>/prefix"
    bounded "$BUILD_LIMIT" cmake --install "$source_arg" --prefix "$scratch/prefix" >"$scratch/install.log" 2>&1 ||
      { cat "$scratch/install.log" >&2; fail "cmake --install failed"; }
    prefix="$scratch/prefix"
    ;;
  installed)
    prefix="${source_arg%/}"
    ;;
  cpack|deb)
    deb="$source_arg"
    if [ "$mode" = cpack ]; then
      step "cpack -G DEB from $source_arg"
      (cd "$scratch" && bounded "$BUILD_LIMIT" cpack --config "$source_arg/CPackConfig.cmake" -G DEB -B "$scratch/pkg") \
        >"$scratch/cpack.log" 2>&1 || { cat "$scratch/cpack.log" >&2; fail "cpack failed"; }
      debs=("$scratch"/pkg/*.deb)
      [ ${#debs[@]} -eq 1 ] && [ -f "${debs[0]}" ] || fail "cpack made no single .deb: ${debs[*]}"
      deb="${debs[0]}"
    fi
    [ -f "$deb" ] || fail "no such package: $deb"
    name="$(dpkg-deb -f "$deb" Package)"
    version="$(dpkg-deb -f "$deb" Version)"
    arch="$(dpkg-deb -f "$deb" Architecture)"
    [ "$(basename "$deb")" = "${name}_${version}_${arch}.deb" ] ||
      fail "package file $(basename "$deb") is not named ${name}_${version}_${arch}.deb"
    [ "$name" = varnello ] || fail "package name is $name"
    depends="$(dpkg-deb -f "$deb" Depends)"
    step "Depends: $depends"
    for lib in libqt6widgets6 libqt6core6 qt6-qpa-plugins libstdc++6 libc6; do
      [[ ", $depends," == *", $lib "* || ", $depends," == *", $lib,"* ]] ||
        fail "package does not depend on $lib"
    done
    # A face in which the scale's labels fit (Arial's widths), and Qt's
    # Wayland platform for native windows in a Wayland session.
    [[ ", $depends," == *", fonts-liberation2 | fonts-liberation | fonts-croscore,"* ]] ||
      fail "package does not depend on a face with Arial's widths"
    recommends="$(dpkg-deb -f "$deb" Recommends)"
    step "Recommends: $recommends"
    [[ ", $recommends," == *", qt6-wayland,"* ]] || fail "package does not recommend qt6-wayland"
    outside="$(dpkg-deb -c "$deb" | awk '{print $6}' | grep -v -e '^\./$' -e '^\./usr/' || true)"
    [ -z "$outside" ] || fail "package installs outside /usr: $outside"
    step "dpkg-deb -x $(basename "$deb") <scratch>/root"
    bounded "$COMMAND_LIMIT" dpkg-deb -x "$deb" "$scratch/root" || fail "dpkg-deb -x failed"
    root="$scratch/root"
    prefix="$root/usr"
    ;;
esac

# --- 2. Installed files ----------------------------------------------------
entry="$prefix/share/applications/varnello.desktop"
for f in bin/varnello share/varnello/palettes/vpdp.pal share/varnello/palettes/color1.pal \
         share/applications/varnello.desktop share/icons/hicolor/scalable/apps/varnello.svg \
         share/man/man1/varnello.1.gz share/doc/varnello/copyright share/doc/varnello/changelog.gz \
         share/metainfo/org.example.varnello.metainfo.xml; do
  [ -f "$prefix/$f" ] || fail "not installed: $f"
done
[ -x "$prefix/bin/varnello" ] || fail "bin/varnello is not executable"
for pal in vpdp.pal color1.pal; do
  size="$(stat -c %s "$prefix/share/varnello/palettes/$pal")"
  [ "$size" -ge 1024 ] || fail "$pal holds $size bytes, fewer than 256 palette entries"
done
grep -q '<svg' "$prefix/share/icons/hicolor/scalable/apps/varnello.svg" || fail "the icon is not SVG"

step "desktop-file-validate varnello.desktop"
bounded "$COMMAND_LIMIT" desktop-file-validate "$entry" || fail "desktop-file-validate rejects the entry"

# The metadata on its own (infos fail too), then with the tree it sits in: its
# launchable names the installed desktop entry.
metainfo="$prefix/share/metainfo/org.example.varnello.metainfo.xml"
step "appstreamcli validate $(basename "$metainfo")"
timeout 60 appstreamcli validate --no-net --strict "$metainfo" || fail "appstreamcli rejects the metadata"
timeout 60 appstreamcli validate-tree --no-net "$prefix" || fail "appstreamcli rejects the installed tree"
grep -q '<launchable type="desktop-id">varnello.desktop</launchable>' "$metainfo" ||
  fail "the metadata does not launch varnello.desktop"
grep -q '<screenshot type="default">' "$metainfo" || fail "the metadata has no screenshot"

entry_key() { sed -n "s/^$1=//p" "$entry" | head -n 1; }
exec_line="$(entry_key Exec)"
path_line="$(entry_key Path)"
tryexec_line="$(entry_key TryExec)"
icon_line="$(entry_key Icon)"
# Exec is one program path, bare or in double quotes, with no arguments.
case "$exec_line" in
  \"*\") exec_prog="${exec_line:1:${#exec_line}-2}" ;;
  *\ *) fail "Exec has arguments or an unquoted space: $exec_line" ;;
  *) exec_prog="$exec_line" ;;
esac
step "Exec=$exec_line  Path=$path_line"
[ "$tryexec_line" = "$exec_prog" ] || fail "TryExec ($tryexec_line) is not Exec's program ($exec_prog)"
[ "$icon_line" = varnello ] || fail "Icon is $icon_line"
case "$exec_prog" in /*) ;; *) fail "Exec is not an absolute path: $exec_prog" ;; esac
case "$path_line" in /*) ;; *) fail "Path is not absolute: $path_line" ;; esac
# The entry names final paths; a package's files sit below the scratch root.
if [ -z "$root" ]; then
  [ "$exec_prog" = "$prefix/bin/varnello" ] || fail "Exec names $exec_prog, not the installed program"
  [ "$path_line" = "$prefix/share/varnello/palettes" ] || fail "Path names $path_line, not the installed palettes"
else
  [ "$exec_prog" = /usr/bin/varnello ] || fail "Exec names $exec_prog, not /usr/bin/varnello"
  [ "$path_line" = /usr/share/varnello/palettes ] || fail "Path names $path_line, not /usr/share/varnello/palettes"
fi
program="$root$exec_prog"
workdir="$root$path_line"
below_root="${root:+ (below the scratch root)}"
[ -f "$workdir/vpdp.pal" ] || fail "the entry's working folder holds no vpdp.pal"

# --- 2b. The command line, without a display -------------------------------
# --version answers, and --render finds the installed vpdp.pal by itself: the
# picture equals the one made with that palette named.
nodisplay() { env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM timeout 60 "$prefix/bin/varnello" "$@"; }
step "varnello --version and --render without a display"
version_out="$(nodisplay --version 2>&1)" || fail "--version failed: $version_out"
[[ "$version_out" == "varnello "* ]] || fail "--version printed: $version_out"
nodisplay --render "$scratch/shipped.png" --sweeps 2000 >"$scratch/render.log" 2>&1 ||
  { cat "$scratch/render.log" >&2; fail "--render with the shipped palette failed"; }
nodisplay --render "$scratch/named.png" --sweeps 2000 --palette "$prefix/share/varnello/palettes/vpdp.pal" \
  >>"$scratch/render.log" 2>&1 || { cat "$scratch/render.log" >&2; fail "--render --palette failed"; }
[ "$(head -c 8 "$scratch/shipped.png" | od -An -tx1 | tr -d ' \n')" = 89504e470d0a1a0a ] ||
  fail "--render did not write a PNG file"
cmp -s "$scratch/shipped.png" "$scratch/named.png" ||
  fail "--render without --palette did not use the installed vpdp.pal"
rm -f "$scratch/shipped.png" "$scratch/named.png"

# --- 3. A display of our own ----------------------------------------------
# Other X servers on the machine (other tests, other builds) start and end
# meanwhile, and most start at the lowest free display number: the number here
# is drawn at random from a range they do not start at, and another is drawn
# when the server does not come up on it (five tries in all).
xvfb_ready() {
  if process_ended "$xvfb_pid"; then return "$WAIT_HOPELESS"; fi
  # -displayfd: the number and a newline, written once the server takes clients.
  [ "$(wc -l <"$scratch/display")" -ge 1 ]
}
start_display() {
  export DISPLAY=":$((300 + RANDOM % 600))"
  : >"$scratch/display"
  Xvfb "$DISPLAY" -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$scratch/display" \
    >"$scratch/xvfb.log" 2>&1 &
  xvfb_pid=$!
  wait_until "$WAIT_PATIENCE" "Xvfb on $DISPLAY is ready" xvfb_ready
}
unset XAUTHORITY QT_QPA_PLATFORM WAYLAND_DISPLAY
for try in 1 2 3 4 5; do
  start_display && break
  sed 's/^/  Xvfb: /' "$scratch/xvfb.log" >&2
  stop_process "$xvfb_pid"
  [ "$try" -lt 5 ] || fail "Xvfb did not start"
  step "Xvfb did not start on $DISPLAY; another number"
done
step "Xvfb on $DISPLAY"

# --- 4. Watch the palettes folder for reads --------------------------------
inotifywait -m -e access --format '%f' "$workdir" >"$scratch/access.log" 2>"$scratch/inotify.log" &
watch_pid=$!
watching() {
  if process_ended "$watch_pid"; then echo "inotifywait ended" >&2; return "$WAIT_HOPELESS"; fi
  grep -qs 'Watches established' "$scratch/inotify.log"
}
wait_until "$WAIT_PATIENCE" "inotifywait watches $workdir" watching ||
  { cat "$scratch/inotify.log" >&2; fail "inotifywait did not start"; }

# --- 5. Start as the desktop entry does -------------------------------------
# A desktop session has a session bus, and Qt talks to it; dbus-run-session
# gives the program a private one for its lifetime and passes on its exit
# status. (Without any bus, libdbus keeps a read buffer that LeakSanitizer
# reports at exit.)
step "start $exec_prog in $path_line$below_root"
start_program() {
  setsid bash -c 'cd "$1" && exec dbus-run-session -- "$2"' launch "$workdir" "$program" \
    >"$program_log" 2>&1 </dev/null &
  prog_pid=$!
}

alive() { kill -0 "$prog_pid" 2>/dev/null || fail "the program ended early ($*)"; }

# What the picture shows: blank, grid, traces or other (see window_picture).
picture=""
picture_is() {  # WORD: the picture of the main window shows WORD
  if process_ended "$prog_pid"; then echo "the program ended" >&2; return "$WAIT_HOPELESS"; fi
  picture="$(x_client "$probe" "$main" 2>&1)" || true
  [ "${picture%% *}" = "$1" ]
}
expect_picture() {  # WORD WHAT
  wait_until "$WAIT_PATIENCE" "$2" picture_is "$1" || fail "$2: the picture shows \"$picture\""
  step "picture: $picture"
}

# Started again when the display refused the program's connection (wait.sh).
for try in 1 2 3; do
  start_program
  dialog="$(find_window "Open Palette File" "$prog_pid")" && break
  if [ "$try" -lt 3 ] && process_ended "$prog_pid" && display_refused "$program_log"; then
    wait "$prog_pid" || true
    step "the display refused the program's connection; started again"
    continue
  fi
  alive "waiting for the palette dialog"
  fail "no \"Open Palette File\" dialog"
done
step "palette dialog $dialog: Return"
focus_window "$dialog" || fail "could not focus the palette dialog"
press_keys Return || fail "could not press Return"

read_vpdp() { grep -qsx 'vpdp.pal' "$scratch/access.log"; }
wait_until "$WAIT_PATIENCE" "the program read vpdp.pal" read_vpdp ||
  fail "Return in the palette dialog did not read vpdp.pal from $path_line"
step "the program read $path_line/vpdp.pal$below_root"

main="$(find_window "Varnello" "$prog_pid")" ||
  { alive "waiting for the main window"; fail "no \"Varnello\" window"; }
step "main window $main"
focus_window "$main" || fail "could not focus the main window"
expect_picture blank "the picture is shown, still empty"

step "Alt+R"
press_keys alt+r || fail "could not press Alt+R"
expect_picture traces "Alt+R started sweeps: the picture shows traces over the grid"
alive "after Alt+R"

step "Alt+S"
press_keys alt+s || fail "could not press Alt+S"
expect_picture grid "Alt+S stopped the sweeps: the picture faded to the grid alone"
alive "after Alt+S"

step "close the main window (WM_DELETE_WINDOW)"
close_and_reap "$closer" "$main" "$prog_pid" || fail "the program still runs after the close request"
prog_pid=""
status=$EXIT_STATUS
[ "$status" -eq 0 ] || fail "the program exited with status $status"
if [ -s "$program_log" ]; then sed 's/^/  program: /' "$program_log"; fi
echo "PASS: installed ($mode), started from the desktop entry, keys did their work, exited 0"
