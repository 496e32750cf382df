#!/bin/sh
# The window driven by the mouse under Xvfb at scale 2: clicks on the menu open
# the calendar, the wheel pages back a month, a click puts the lens on a cell.
# The calendar shown, halved, is the one the harness draws for the same clicks.
# With CURSOR_SHOWN (a probe of the X pointer's image): the arrow hides while
# keys are typed and shows again when the mouse moves.
# Usage: mouse_test.sh MARUBYEOL HARNESS SHOT.png [CURSOR_SHOWN]
set -u
prog=$1 harness=$2 shot=$3 probe=${4:-}
fail() { echo "FAIL: $*"; exit 1; }
command -v import >/dev/null && command -v compare >/dev/null || { echo "imagemagick missing"; exit 77; }
. "$(dirname "$0")/xvfb.sh"
start_xvfb
home=$work/home
today=$(date +%F)
setup='{Enter}1234{Enter}1234{Enter}rlaWkd{Enter}n{Enter}{Enter}1234{Enter}{Enter}'
clicks='{Click 190 60}{Click 204 136}{WheelUp}{Click 300 300}'
# the home set up through first use, then the same clicks in the harness
printf '%s' "$setup{End}{Enter}" | "$harness" --home "$home" --date "$today" --keys - >/dev/null 2>&1 || fail "first use"
printf '%s' "{Enter}1234{Enter}{Enter}$clicks{shot want}" |
  "$harness" --home "$home" --date "$today" --keys - --shots "$work" >/dev/null 2>&1
[ -s "$work/want.png" ] || fail "no harness shot"

SDL_AUDIODRIVER=dummy MARUBYEOL_HOME="$home" "$prog" --scale 2 &
pid=$!
find_window $pid || { stop $pid; exit 1; }
sleep 0.5
key() { xdotool key --window "$wid" "$@"; sleep 0.3; }
at() {  # at X Y BUTTON: the screen point (X, Y), doubled by the scale
  xdotool mousemove --window "$wid" $(($1 * 2 + 1)) $(($2 * 2 + 1)); sleep 0.1
  xdotool click "$3"; sleep 0.4
}
key Return
xdotool type --window "$wid" 1234; sleep 0.2
key Return
key Return
arrow() { [ "$("$probe")" = "$1" ]; }
if [ -n "$probe" ]; then
  xdotool mousemove --window "$wid" 600 700
  wait_for 20 arrow shown || fail "no arrow after the mouse moved"
  xdotool key --window "$wid" shift
  wait_for 20 arrow hidden || fail "the arrow stays while typing"
  xdotool mousemove --window "$wid" 620 720
  wait_for 20 arrow shown || fail "no arrow when the mouse moves again"
  echo "arrow: shown, hidden by a key, shown again by the mouse"
fi
at 190 60 1
at 204 136 1
at 320 240 4
at 300 300 1
# the calendar board: from (81, 131), 544 x 321; taken again until it shows the
# clicks' end or a loaded machine has had 30 s to draw it
same() {
  import -window "$wid" "$shot"
  convert "$shot" -crop 1280x960+0+0 +repage -sample 50% "$work/got.png"
  diff=$(compare -metric AE "$work/got.png[544x321+81+131]" "$work/want.png[544x321+81+131]" null: 2>&1)
  [ "$diff" = 0 ]
}
wait_for 30 same
stop $pid
echo "window shot $shot; calendar pixels differing from the harness: $diff"
[ "$diff" = 0 ] || fail "the window shows another calendar"
