#!/bin/sh
# Unsaved text in the window's editor. The close button asks once (one close
# request is one question): go back keeps the program, leave ends it with the
# recovery copy, store ends it with the page stored and no copy. A signal (SIGTERM,
# SIGHUP, SIGINT) ends it at once without asking, with 128 + the signal as exit code,
# the copy holding every line, the one being typed too; also while the question is open.
# The display going away ends it with 1 and the same copy.
# Usage: unsaved_test.sh MARUBYEOL HARNESS CLOSE_WINDOW
set -u
prog=$1 harness=$2 closer=$3
fail() { echo "FAIL: $*"; exit 1; }
command -v import >/dev/null && command -v compare >/dev/null || { echo "imagemagick missing"; exit 77; }
. "$(dirname "$0")/xvfb.sh"
start_xvfb
today=$(date +%F)
entry=$work/entry
setup='{Enter}1234{Enter}1234{Enter}rlaWkd{Enter}n{Enter}{Enter}1234{Enter}{Enter}{End}{Enter}'

key() { xdotool key --window "$wid" "$@"; sleep 0.3; }

# The page with both lines typed, as the harness draws it: the window has taken
# every key once its picture shows the same two lines (the cells left of the cursor).
ref=$work/ref
printf '%s' "$setup" | "$harness" --home "$ref" --date "$today" --keys - >/dev/null 2>&1 || fail "first use"
printf '%s' '{Enter}1234{Enter}{Enter}{Right}{Enter}{Enter}111{Enter}222{shot typed}' |
  "$harness" --home "$ref" --date "$today" --keys - --shots "$work" >/dev/null 2>&1
[ -s "$work/typed.png" ] || fail "no harness shot"
typed() {
  import -window "$wid" "$work/got.png" 2>/dev/null || return 1
  convert "$work/got.png" -crop 1280x960+0+0 +repage -sample 50% "$work/got.png"
  [ "$(compare -metric AE "$work/got.png[24x32+82+128]" "$work/typed.png[24x32+82+128]" null: 2>&1)" = 0 ]
}

# start NAME: a fresh home, the window, and two lines typed in today's page, the
# second unfinished.
start() {
  home=$work/$1
  printf '%s' "$setup" | "$harness" --home "$home" --date "$today" --keys - >/dev/null 2>&1 || fail "first use"
  SDL_AUDIODRIVER=dummy MARUBYEOL_HOME="$home" "$prog" &
  pid=$!
  find_window $pid || { stop $pid; exit 1; }
  sleep 0.5
  key Return
  xdotool type --window "$wid" 1234; sleep 0.2
  key Return
  key Return
  key Right
  key Return
  key Return
  xdotool type --window "$wid" --delay 30 111; key Return
  xdotool type --window "$wid" --delay 30 222
  wait_for 30 typed || fail "$1: the window does not show the two lines typed"
}

# ended WHAT CODE: the program ends (within 30 s, a guard against a hang) with
# exit code CODE.
gone() { ! kill -0 $pid 2>/dev/null; }
ended() {
  rc=timeout
  if wait_for 30 gone; then wait $pid; rc=$?; fi
  [ "$rc" = timeout ] && { kill -9 $pid; wait $pid 2>/dev/null; fail "$1: still running 30 s later"; }
  [ "$rc" = "$2" ] || fail "$1: exit code $rc, want $2"
}

# holds FILE WHAT: FILE holds the two lines (each line ends in CR LF).
holds() {
  [ -f "$1" ] || fail "$2: no $1"
  tr '\r\n' '<>' <"$1" | grep -a -q '111<>222<>' || fail "$2: $1 does not hold both lines"
}

asking() {
  "$closer" "$wid"; sleep 0.5
  kill -0 $pid 2>/dev/null || { wait $pid; fail "$1: ended at the close button without asking (exit $?)"; }
}

# The close button: go back, then leave.
start back
asking "close"
key Down
key Down
key Return
kill -0 $pid 2>/dev/null || fail "go back ended the program"
asking "second close"
key Down
key Return
ended "leave" 0
holds "$home/RECOVER.KVA" "leave"
# The close button: store.
start store
asking "close"
key Return
ended "store" 0
set -- "$home"/DATA/1*
[ -f "$1" ] || fail "store: no entry"
holds "$1" "store"
[ -e "$home/RECOVER.KVA" ] && fail "store: the copy stays"
echo "close button: go back, leave and store fine"

for case in TERM:143 HUP:129 INT:130 TERM:143:question; do
  sig=${case%%:*} rest=${case#*:}
  code=${rest%%:*}
  start "$sig$rest"
  [ "$rest" != "$code" ] && asking "close before SIG$sig"
  kill -"$sig" $pid
  ended "SIG$sig" "$code"
  holds "$home/RECOVER.KVA" "SIG$sig"
  echo "SIG$sig${rest#$code} ended it with $code, the copy holds both lines"
done

# Last, as it ends the display: the X server goes away while a line is typed.
start display
kill $xpid
ended "display gone" 1
holds "$home/RECOVER.KVA" "display gone"
echo "the display gone ended it with 1, the copy holds both lines"
