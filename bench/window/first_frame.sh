#!/bin/sh
# Launch-to-first-frame time and resident memory of the diary window and of a bare SDL2
# program, side by side under one Xvfb. Usage: bench/window/first_frame.sh BUILD_DIR [RUNS]
set -e
build=${1:-build}
runs=${2:-5}
home=$(mktemp -d)
Xvfb :77 -screen 0 1600x1200x24 >/dev/null 2>&1 &
xpid=$!
trap 'kill $xpid 2>/dev/null; rm -rf "$home"' EXIT
sleep 1
for i in $(seq "$runs"); do
  printf 'bare SDL2:  ' >&2
  DISPLAY=:77 MB_LAUNCH_NS=$(date +%s%N) "$build/bench/window/bare_sdl"
  printf 'marubyeol:  ' >&2
  DISPLAY=:77 SDL_AUDIODRIVER=dummy MARUBYEOL_HOME="$home" MB_EXIT_AFTER_FIRST_FRAME=1 \
    MB_LAUNCH_NS=$(date +%s%N) "$build/marubyeol"
done
