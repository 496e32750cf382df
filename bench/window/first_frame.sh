#!/bin/sh
# Launch-to-first-frame time and resident memory of the diary window and of a bare SDL2
# program, side by side under one Xvfb. Usage: bench/window/first_frame.sh BUILD_DIR [RUNS]
set -e
build=${1:-build}
runs=${2:-5}
home=$(mktemp -d) dfile=$(mktemp)
# a display number of its own (a fixed one may be a test's server running beside)
Xvfb -displayfd 3 -screen 0 1600x1200x24 -nolisten tcp 3>"$dfile" >/dev/null 2>&1 &
xpid=$!
trap 'kill $xpid 2>/dev/null; rm -rf "$home" "$dfile"' EXIT
for i in $(seq 300); do [ -s "$dfile" ] && break; sleep 0.1; done
[ -s "$dfile" ] || { echo "Xvfb did not start" >&2; exit 1; }
export DISPLAY=:$(cat "$dfile")
for i in $(seq "$runs"); do
  printf 'bare SDL2:  ' >&2
  MB_LAUNCH_NS=$(date +%s%N) "$build/bench/window/bare_sdl"
  printf 'marubyeol:  ' >&2
  SDL_AUDIODRIVER=dummy MARUBYEOL_HOME="$home" MB_EXIT_AFTER_FIRST_FRAME=1 \
    MB_LAUNCH_NS=$(date +%s%N) "$build/marubyeol"
done
