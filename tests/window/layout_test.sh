#!/bin/sh
# English letters by the desktop's layout, in a real window under Xvfb with a German
# (QWERTZ) and a French (AZERTY) layout: the key printed z types z, while the password
# goes by key place (set up as "zq12" on a US keyboard, typed on the keys in those
# places, printed y and q in German, w and a in French).
# Usage: layout_test.sh MARUBYEOL HARNESS
set -u
prog=$1 harness=$2
fail() { echo "FAIL: $*"; exit 1; }
command -v setxkbmap >/dev/null || { echo "setxkbmap missing (x11-xkb-utils)"; exit 77; }
. "$(dirname "$0")/xvfb.sh"
start_xvfb
today=$(date +%F)
stamp=$(date +%y%m%d)
for layout in de fr; do
  home=$work/$layout
  # first use: password zq12, a name, no music
  printf '%s' '{Enter}zq12{Enter}zq12{Enter}rlaWkd{Enter}n{Enter}{Enter}zq12{Enter}{Enter}{End}{Enter}' |
    "$harness" --home "$home" --date "$today" --keys - >/dev/null 2>&1 || fail "first use"
  setxkbmap "$layout" || fail "setxkbmap $layout"
  # some X servers keep their keymap whatever a client sends: nothing to test there
  # (German has z on the US y key, French a on the US q key)
  if [ "$layout" = de ]; then probe='AD06' letter=z; else probe='AD01' letter=a; fi
  if ! xkbcomp -xkb "$DISPLAY" - 2>/dev/null | sed -n "/key <$probe>/,/};/p" | grep -q "\[ *$letter,"; then
    echo "this X server does not take a new keyboard layout (setxkbmap $layout had no effect)"
    exit 77
  fi
  SDL_AUDIODRIVER=dummy MARUBYEOL_HOME="$home" "$prog" --scale 1 &
  pid=$!
  find_window $pid || { stop $pid; exit 1; }
  sleep 0.5
  key() { xdotool key --window "$wid" "$@"; sleep 0.3; }
  key Return
  # the password by place: the US z and q keys
  if [ "$layout" = de ]; then key y q 1 2; else key w a ampersand eacute; fi
  key Return
  key Return
  # today's diary, English input, the keys printed z, y, a: "zya"
  key Right Return
  key Return shift+space z y a Return Escape
  # store and quit
  key Down Down Down Down Return
  key Left Up Return
  ended() { ! kill -0 $pid 2>/dev/null; }
  wait_for 30 ended || { stop $pid; fail "$layout: the program did not end"; }
  entry=$(find "$home/DATA" -name "1?$stamp" | head -1)
  [ -n "$entry" ] || fail "$layout: no entry stored (the password or the keys went wrong)"
  # a line is stored reversed: "zya" as "ayz"
  grep -q ayz "$entry" || fail "$layout: the stored line is not zya"
  echo "$layout: z y a typed as zya, the password by place"
done
