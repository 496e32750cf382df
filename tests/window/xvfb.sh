# Shared by the window tests: start_xvfb starts a private Xvfb and sets DISPLAY and
# $work (a temporary folder removed at exit); find_window waits for the program's window.
start_xvfb() {
  command -v Xvfb >/dev/null || { echo "Xvfb missing"; exit 77; }
  command -v xdotool >/dev/null || { echo "xdotool missing"; exit 77; }
  work=$(mktemp -d)
  Xvfb -displayfd 3 -screen 0 1600x1200x24 -nolisten tcp 3>"$work/.display" >/dev/null 2>&1 &
  xpid=$!
  trap 'kill $xpid 2>/dev/null; rm -rf "$work"' EXIT
  wait_for 30 test -s "$work/.display" || { echo "Xvfb did not start"; exit 1; }
  DISPLAY=:$(cat "$work/.display")
  export DISPLAY
}

# find_window PID: sets $wid to the window of process PID.
find_window() {
  wid=""
  shown() { wid=$(xdotool search --onlyvisible --pid "$1" --name . 2>/dev/null | tail -1); [ -n "$wid" ]; }
  wait_for 30 shown "$1" && return 0
  echo "no window"
  return 1
}

# wait_for SECONDS COMMAND...: runs COMMAND every 0.1 s until it succeeds; fails when it
# has not within SECONDS. A loaded machine may take a while to draw what was asked.
wait_for() {
  end=$(($(date +%s) + $1)); shift
  while ! "$@"; do
    [ "$(date +%s)" -ge "$end" ] && return 1
    sleep 0.1
  done
}

# stop PID: ends a program started by the test.
stop() { kill "$1" 2>/dev/null; wait "$1" 2>/dev/null; }
