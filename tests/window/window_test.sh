#!/bin/sh
# The diary in a real window under Xvfb: it opens, draws its screen, and closing the
# window (the window manager's close request) ends it with exit code 0.
# Usage: window_test.sh MARUBYEOL CLOSE_WINDOW SHOT.png
set -u
prog=$1 closer=$2 shot=$3
. "$(dirname "$0")/xvfb.sh"
start_xvfb
home=$work
disp=$DISPLAY
DISPLAY=$disp SDL_AUDIODRIVER=dummy MARUBYEOL_HOME="$home" "$prog" &
pid=$!
find_window $pid || { kill $pid; exit 1; }
sleep 0.5
DISPLAY=$disp xdotool key --window "$wid" Return
sleep 0.5
if command -v import >/dev/null; then
  # taken again until the picture is there or a loaded machine has had 30 s to draw it
  drawn() {
    DISPLAY=$disp import -window root "$shot"
    colours=$(convert "$shot" -format %k info:)
    [ "$colours" -gt 16 ]
  }
  wait_for 30 drawn
  echo "screen shot $shot: $colours colours"
  [ "$colours" -gt 16 ] || { echo "the window shows no picture"; kill $pid; exit 1; }
fi
size=$(DISPLAY=$disp xdotool getwindowgeometry "$wid" | sed -n 's/.*Geometry: //p')
echo "window $wid geometry $size"
[ "$size" = "1280x960" ] || { echo "expected a 1280x960 window"; kill $pid; exit 1; }
DISPLAY=$disp "$closer" "$wid"
rc=124
ended() { ! kill -0 $pid 2>/dev/null; }
if wait_for 30 ended; then wait $pid; rc=$?; else kill $pid; fi
echo "exit code $rc"
[ $rc = 0 ]
