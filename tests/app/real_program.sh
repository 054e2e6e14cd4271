#!/usr/bin/env bash
# The built program as a user meets it on a real display, X11 or Wayland
# (whichever this script is given: tests/support/with-xvfb or with-sway):
# it starts and shows its main window; "café €" typed and encoded, then
# decoded, reaches every clipboard reader as the same bytes (the display's
# own reader for each type offered, then a GTK 3 and a GTK 4 program); About
# shows its window and Escape hides it; closing the main window ends the
# program with 0; SIGTERM, SIGHUP and SIGINT end it the same way, quietly.
# Usage: real_program.sh PROGRAM READER_SCRIPT
set -euo pipefail
program=$1
reader=$2

work=$(mktemp -d)
app=
helpers=()
cleanup() {
  if [ -n "$app" ]; then kill -KILL "$app" 2>/dev/null || true; fi
  for p in "${helpers[@]}"; do kill "$p" 2>/dev/null || true; done
  rm -rf "$work"
}
trap cleanup EXIT
fail() {
  echo "real_program ($session): $*" >&2
  [ -s "$work/app.log" ] && echo "the program wrote: $(cat "$work/app.log")" >&2
  exit 1
}
# Retries a check until it holds, for up to 20 seconds.
wait_for() {
  local what=$1
  shift
  for _ in $(seq 200); do
    "$@" && return 0
    sleep 0.1
  done
  fail "timed out waiting for $what; windows: $(windows 2>&1 | tr '\n' ' ')$(diagnose 2>&1)"
}

unset QT_QPA_PLATFORM
if [ -n "${WAYLAND_DISPLAY:-}" ]; then
  session=wayland
  # Names of the program's shown windows, one a line.
  windows() { swaymsg -t get_tree | jq -r --argjson pid "$app" \
    '.. | objects | select(.pid? == $pid and .visible? == true) | .name'; }
  # The name of the program's window that has the keyboard focus.
  active() { swaymsg -t get_tree | jq -r --argjson pid "$app" \
    '.. | objects | select(.pid? == $pid and .focused? == true) | .name'; }
  close_main() { swaymsg "[pid=$app title=\"^Velloran$\"] kill" >/dev/null; }
  diagnose() { swaymsg -t get_tree | jq -c '.. | objects | select(.pid? != null) | [.name, .pid, .visible, .focused]'; }
  # wtype can drop the first keys that a new virtual keyboard sends: a pause
  # before them.
  type_text() { wtype -s 300 -d 20 "$1"; }
  press_with() { wtype -s 300 -M "$1" -d 50 "$2" -m "$1"; }
  activate() { swaymsg "[pid=$app title=\"^$1\$\"] focus" >/dev/null; }
  press_key() { wtype -s 300 -k "$1"; }
  clip_types() { wl-paste --list-types; }
  clip_read() { wl-paste -n -t "$1"; }
else
  session=x11
  [ -n "${DISPLAY:-}" ] || fail "neither WAYLAND_DISPLAY nor DISPLAY is set"
  # A session has one; without it Qt says so on stderr.
  if [ -z "${XDG_RUNTIME_DIR:-}" ]; then
    export XDG_RUNTIME_DIR=$work/runtime
    mkdir -m 700 "$XDG_RUNTIME_DIR"
  fi
  # A window manager: activation, and a close that asks the window.
  # A window mapped while openbox starts up can stay unmanaged, so the
  # program starts once openbox runs its start-up command.
  openbox --sm-disable --startup "touch $work/openbox.ready" >"$work/openbox.log" 2>&1 &
  helpers+=($!)
  wait_for "the window manager" test -e "$work/openbox.ready"
  windows() {
    local id
    for id in $(xdotool search --onlyvisible --pid "$app" 2>/dev/null); do
      xdotool getwindowname "$id"
    done
  }
  active() {
    local id
    id=$(xdotool getactivewindow 2>/dev/null) || return 0
    xdotool search --pid "$app" 2>/dev/null | grep -Fqx "$id" && xdotool getwindowname "$id"
  }
  close_main() { wmctrl -c Velloran -F; }
  diagnose() {
    xwininfo -root -tree | grep -iE 'velloran|about'
    echo "by pid: $(xdotool search --pid "$app" 2>&1 | tr '\n' ' ')"
    kill -0 "${helpers[0]}" && echo "openbox runs" || echo "openbox ended"
    cat "$work/openbox.log"
  }
  type_text() { xdotool type --delay 30 "$1"; }
  press_with() { xdotool key --delay 50 "$1+$2"; }
  # The window manager may keep a new window from taking the focus from
  # where the user (the test's keys) last was.
  activate() {
    local id
    id=$(xdotool search --onlyvisible --pid "$app" --name "^$1\$" 2>/dev/null | head -n1)
    [ -n "$id" ] && xdotool windowactivate "$id" 2>/dev/null
  }
  press_key() { xdotool key "$1"; }
  clip_types() { xclip -selection clipboard -t TARGETS -o; }
  clip_read() { xclip -selection clipboard -t "$1" -o; }
fi

start() {
  "$program" >"$work/app.log" 2>&1 &
  app=$!
  wait_for "the main window ($1)" shown Velloran
}
is_active() { [ "$(active)" = "$1" ]; }
# Keys go to the active window only.
make_active() {
  for _ in $(seq 20); do
    is_active "$1" && return 0
    sleep 0.1
  done
  activate "$1" || true
  wait_for "the $1 window to be active" is_active "$1"
}
press_alt() { press_with alt "$1"; }
# Types Text into the source box, which has the focus with its text selected,
# so that typing replaces it. What arrived is read back through the box's
# own copy: xdotool gives characters that the keyboard map lacks a key of
# their own for a moment only, and the program can read the key after that
# moment, so such a character is sometimes lost before it reaches the
# program; the text is then typed again.
type_source() {
  local text=$1
  printf '%s' "$text" >"$work/typed"
  for _ in 1 2 3; do
    type_text "$text"
    press_with ctrl a
    press_with ctrl c
    for _ in $(seq 30); do
      clip_read text/plain >"$work/got" 2>/dev/null && cmp -s "$work/got" "$work/typed" && return 0
      sleep 0.1
    done
  done
  fail "the source box holds $(od -c "$work/got") after typing $(od -c "$work/typed")"
}
shown() { kill -0 "$app" 2>/dev/null && windows | grep -Fqx "$1"; }
hidden() { ! windows | grep -Fqx "$1"; }
# Waits for the program to end; its exit code must be 0 and it must have
# said nothing.
ended_with_zero() {
  local how=$1 status=0
  for _ in $(seq 200); do
    kill -0 "$app" 2>/dev/null || break
    sleep 0.1
  done
  kill -0 "$app" 2>/dev/null && fail "$how: the program is still running"
  wait "$app" || status=$?
  app=
  [ "$status" -eq 0 ] || fail "$how: exit code $status"
  [ ! -s "$work/app.log" ] || fail "$how: the program wrote: $(cat "$work/app.log")"
}

# The bytes every reader must get, and the text GTK 3 gives: it turns CR LF
# into LF when it reads text/plain;charset=utf-8. X11's STRING and TEXT are
# the one exception: ICCCM makes STRING Latin-1, so Qt's X11 plugin serves
# both as Latin-1 with "?" for what Latin-1 lacks, as X11 readers expect.
check_clipboard() {
  local name=$1 expected=$2 type got want
  printf '%s' "$expected" >"$work/expected"
  printf '%s' "$expected" | sed 's/\r$//' >"$work/expected.gtk3"
  /usr/bin/python3 -c 'import sys; sys.stdout.buffer.write(sys.stdin.buffer.read().decode().encode("latin-1", "replace"))' \
    <"$work/expected" >"$work/expected.latin1"
  for _ in $(seq 200); do
    clip_read text/plain >"$work/got" 2>/dev/null && cmp -s "$work/got" "$work/expected" && break
    sleep 0.1
  done
  cmp -s "$work/got" "$work/expected" ||
    fail "$name: the clipboard holds $(od -c "$work/got") instead of $(od -c "$work/expected")"
  clip_types >"$work/types"
  for type in 'text/plain;charset=utf-8' UTF8_STRING text/plain STRING TEXT; do
    grep -Fqx "$type" "$work/types" || fail "$name: the clipboard does not offer $type: $(cat "$work/types")"
    clip_read "$type" >"$work/got" || fail "$name: $type cannot be read"
    want=$work/expected
    if [ "$session" = x11 ] && { [ "$type" = STRING ] || [ "$type" = TEXT ]; }; then
      want=$work/expected.latin1
    fi
    cmp -s "$work/got" "$want" ||
      fail "$name: $type gives $(od -c "$work/got") instead of $(od -c "$want")"
  done
  for gtk in 3 4; do
    got=$work/got.gtk$gtk
    /usr/bin/python3 "$reader" "$gtk" >"$got" || fail "$name: the GTK $gtk reader failed"
    want=$work/expected
    [ "$gtk" = 3 ] && want=$work/expected.gtk3
    cmp -s "$got" "$want" || fail "$name: GTK $gtk reads $(od -c "$got") instead of $(od -c "$want")"
  done
  echo "real_program ($session): $name: $(tr -d '\r\n' <"$work/expected") reaches every reader"
}

start "first start"
make_active Velloran
type_source 'café €'
press_alt e
check_clipboard Encode $'caf%C3%A9+%E2%82%AC\r\n'
press_alt d
check_clipboard Decode $'café €\r\n'

press_alt a
wait_for "the About window" shown About
make_active About
press_key Escape
wait_for "the About window to hide" hidden About
shown Velloran || fail "the main window went with the About window"
close_main
ended_with_zero "closing the main window"

for signal in TERM HUP INT; do
  start "to be ended by SIG$signal"
  kill "-$signal" "$app"
  ended_with_zero "SIG$signal"
done
echo "real_program ($session): every ending gives 0"
