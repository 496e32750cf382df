#!/bin/sh
# The desktop's clipboard in a real window under Xvfb: Ctrl+V pastes the clipboard
# (its first line in the title, every line in the text), the middle button pastes the
# primary selection, and Ctrl+C puts the page on the clipboard as UTF-8.
# Usage: clipboard_test.sh MARUBYEOL HARNESS
set -u
prog=$1 harness=$2
fail() { echo "FAIL: $*"; exit 1; }
command -v xclip >/dev/null || { echo "xclip missing"; exit 77; }
. "$(dirname "$0")/xvfb.sh"
start_xvfb
home=$work/home
printf '%s' '{Enter}1234{Enter}1234{Enter}rlaWkd{Enter}n{Enter}{Enter}1234{Enter}{Enter}{End}{Enter}' |
  "$harness" --home "$home" --date "$(date +%F)" --keys - >/dev/null 2>&1 || fail "first use"
printf '하나\n둘' | xclip -selection clipboard
printf '셋 ☃' | xclip -selection primary
SDL_AUDIODRIVER=dummy MARUBYEOL_HOME="$home" "$prog" --scale 1 &
pid=$!
find_window $pid || { stop $pid; exit 1; }
sleep 0.5
key() { xdotool key --window "$wid" "$@"; sleep 0.3; }
key Return
xdotool type --window "$wid" 1234; sleep 0.2
key Return Return
# today's diary: the title from the clipboard, then the text; the primary selection
# at the end of the last pasted line; the box about the snowman Johab lacks
key Right Return
key ctrl+v Return
key ctrl+v
xdotool mousemove --window "$wid" 300 300; sleep 0.1
xdotool click 2; sleep 0.5
key Return
key ctrl+c
got() { [ "$(xclip -o -selection clipboard 2>/dev/null)" = "$(printf '하나\n하나\n둘셋 ?')" ]; }
wait_for 10 got || { echo "clipboard: $(xclip -o -selection clipboard 2>&1)"; stop $pid; fail "the copied page is not the pasted text"; }
stop $pid
echo "pasted from the clipboard and the primary selection, copied back as UTF-8"
