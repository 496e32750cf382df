#!/bin/sh
# Without a display the program says so and ends with exit code 1.
home=$(mktemp -d)
trap 'rm -rf "$home"' EXIT
out=$(env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER MARUBYEOL_HOME="$home" timeout 20 "$1" 2>&1 >/dev/null)
rc=$?
echo "$out" | grep -q "This program supports only VGA and upward compatibles." || { echo "message missing: $out"; exit 1; }
echo "exit code $rc"
[ $rc = 1 ]
