#!/bin/sh
# Idle cost of the diary window under Xvfb: CPU (% of one core) and wake-ups a second,
# summed over all threads of the process, at the logo, the menu, the editor and the menu
# with music; the CPU a typed key costs in the editor; and a bare SDL2 window beside it,
# waiting as SDL does and as the diary's window does on X11.
# Usage: bench/window/idle.sh BUILD_DIR [SECONDS]
# SDL_AUDIODRIVER is passed on (unset: SDL's own choice); the music row is also measured
# with SDL's dummy driver, a device that plays.
set -eu
build=${1:-build}
secs=${2:-10}
here=$(cd "$(dirname "$0")" && pwd)
for t in Xvfb xdotool python3; do command -v $t >/dev/null || { echo "$t missing"; exit 77; }; done
work=$(mktemp -d)
Xvfb -displayfd 3 -screen 0 1600x1200x24 -nolisten tcp 3>"$work/display" >/dev/null 2>&1 &
xpid=$!
pids=""
trap 'for p in $pids; do kill -9 $p 2>/dev/null || true; done; kill $xpid 2>/dev/null; rm -rf "$work"' EXIT
for i in $(seq 50); do [ -s "$work/display" ] && break; sleep 0.1; done
export DISPLAY=:$(cat "$work/display")
"$build/bench/window/ready_home" "$work/quiet" 4   # no password, no music, no effects
"$build/bench/window/ready_home" "$work/music" 6   # no password, music at start

# measure PID LABEL: CPU % and wake-ups a second of every thread over $secs seconds
measure() {
  python3 "$here/sample.py" "$1" "$secs" "$2"
}
window_of() {
  for i in $(seq 100); do
    w=$(xdotool search --onlyvisible --pid "$1" 2>/dev/null | tail -1) && [ -n "$w" ] && { echo "$w"; return; }
    sleep 0.1
  done
  echo "no window for $1" >&2; exit 1
}
key() { xdotool key --window "$1" "$2"; sleep 0.3; }
# typing PID WINDOW LABEL: the CPU one key costs, over 200 keys typed with a 40 ms delay:
# seven lines of 26 letters and spaces, each ended by Enter, and 11 keys more, so that
# every key lands in the text (a full line refuses the keys past its end)
typing() {
  python3 "$here/sample.py" "$1" typing "$3" 200 &
  s=$!
  sleep 0.5
  for i in 1 2 3 4 5 6 7; do
    xdotool type --window "$2" --delay 40 "asdf jkl asdf jkl asdf jkl"
    xdotool key --window "$2" Return
  done
  xdotool type --window "$2" --delay 40 "asdf jkl as"
  sleep 0.5
  kill -USR1 $s; wait $s
}

printf '%-34s %8s %10s\n' "what" "CPU %" "wake-ups/s"
"$build/bench/window/bare_sdl" --idle 2>/dev/null &
p=$!; pids="$pids $p"
w=$(window_of $p); sleep 2
measure $p "bare SDL2 window"
typing $p "$w" "bare SDL2 window, typed key"
kill -9 $p; wait $p 2>/dev/null || true
"$build/bench/window/bare_sdl" --idle --x11-wait 2>/dev/null &
p=$!; pids="$pids $p"
w=$(window_of $p); sleep 2
typing $p "$w" "bare SDL2, X11 wait, typed key"
kill -9 $p; wait $p 2>/dev/null || true

MARUBYEOL_HOME="$work/quiet" "$build/marubyeol" 2>/dev/null &
p=$!; pids="$pids $p"
w=$(window_of $p); sleep 2
measure $p "logo"
key "$w" Return; sleep 2
measure $p "menu"
key "$w" Right; key "$w" Return; key "$w" Return; sleep 3
measure $p "editor"
typing $p "$w" "editor, typed key"
kill -9 $p; wait $p 2>/dev/null || true

[ -n "${MB_IDLE_NO_MUSIC:-}" ] && exit 0
for drv in "${SDL_AUDIODRIVER:-}" dummy; do
  [ -n "$drv" ] && label="menu, music ($drv audio)" || label="menu, music (SDL's audio)"
  SDL_AUDIODRIVER=$drv MARUBYEOL_HOME="$work/music" "$build/marubyeol" 2>/dev/null &
  p=$!; pids="$pids $p"
  w=$(window_of $p); sleep 1
  key "$w" Return; sleep 3
  measure $p "$label"
  kill -9 $p; wait $p 2>/dev/null || true
done
