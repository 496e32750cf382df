#!/bin/sh
# The window program's options: --help and --version print and exit 0, a bad option
# is a clear message and exit 2 (no display needed); under Xvfb --scale N and
# --fullscreen size the window, which is titled 마루별 and carries an icon.
# Usage: options_test.sh MARUBYEOL
set -u
prog=$1
fail() { echo "FAIL: $*"; exit 1; }

out=$(env -u DISPLAY "$prog" --help); rc=$?
[ $rc = 0 ] || fail "--help exit $rc"
echo "$out" | grep -q -- "--fullscreen" || fail "--help text: $out"
echo "$out" | grep -q -- "--scale N" || fail "--help text: $out"
out=$(env -u DISPLAY "$prog" --version); rc=$?
[ $rc = 0 ] || fail "--version exit $rc"
echo "$out" | grep -Eq '^marubyeol [0-9]+\.[0-9]+' || fail "--version text: $out"
for bad in "--bogus" "-x" "--scale" "--scale 0" "--scale 9" "--scale two" "--scale=" "stray"; do
  # shellcheck disable=SC2086
  err=$(env -u DISPLAY "$prog" $bad 2>&1 >/dev/null); rc=$?
  [ $rc = 2 ] || fail "'$bad' exit $rc"
  echo "$err" | grep -q "^marubyeol: " || fail "'$bad' message: $err"
  echo "$err" | grep -q "marubyeol --help" || fail "'$bad' gives no hint: $err"
done
echo "options: help, version and bad options fine"

. "$(dirname "$0")/xvfb.sh"
start_xvfb
# a window manager, so that full screen is granted as on a desktop
command -v openbox >/dev/null || { echo "openbox missing"; exit 77; }
openbox >/dev/null 2>&1 &
wmpid=$!
trap 'kill $wmpid 2>/dev/null; kill $xpid 2>/dev/null; rm -rf "$work"' EXIT
wm_ready() { xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id"; }
wait_for 30 wm_ready || fail "openbox did not start"
run() {  # run EXPECTED_GEOMETRY ARGS...
  want=$1; shift
  home=$(mktemp -d -p "$work")
  SDL_AUDIODRIVER=dummy MARUBYEOL_HOME="$home" "$prog" "$@" &
  pid=$!
  find_window $pid || { stop $pid; exit 1; }
  # the window manager may take a while on a loaded machine to size the window
  sized() { size=$(xwininfo -id "$wid" | awk '/Width:/{w=$2} /Height:/{h=$2} END{print w "x" h}'); [ "$size" = "$want" ]; }
  wait_for 20 sized
  name=$(xprop -id "$wid" _NET_WM_NAME | sed 's/.*= //')
  icon=$(xprop -id "$wid" _NET_WM_ICON | head -c 200)
  state=$(xprop -id "$wid" _NET_WM_STATE)
  stop $pid
  echo "$* -> $size, title $name, $state"
  [ "$size" = "$want" ] || fail "$*: window $size, want $want"
  if [ "$want" = 1600x1200 ]; then
    echo "$state" | grep -q _NET_WM_STATE_FULLSCREEN || fail "$*: not full screen"
  else
    echo "$state" | grep -q _NET_WM_STATE_FULLSCREEN && fail "$*: full screen"
  fi
  [ "$name" = '"마루별"' ] || fail "title $name"
  echo "$icon" | grep -q "Icon" || fail "no window icon: $icon"
}
run 640x480 --scale 1
run 1280x960 --scale=2
run 1280x960 --scale 3  # more than the 1600 x 1200 screen holds: reduced to fit
run 1600x1200 --fullscreen
