#!/bin/sh
# The desktop entry and the AppStream metainfo pass their validators (skipped when
# the validators are not installed).
# Usage: validate_test.sh FILE.desktop FILE.metainfo.xml [FILE-WITH-WEB-ADDRESS.metainfo.xml]
set -u
ran=0
if command -v desktop-file-validate >/dev/null; then
  out=$(desktop-file-validate "$1" 2>&1) || { echo "desktop-file-validate: $out"; exit 1; }
  [ -z "$out" ] || { echo "desktop-file-validate complains: $out"; exit 1; }
  grep -q '^Name\[ko\]=마루별$' "$1" || { echo "no Korean name"; exit 1; }
  grep -q '^Comment\[ko\]=' "$1" || { echo "no Korean comment"; exit 1; }
  grep -q '^Categories=Office;[A-Za-z]*;$' "$1" || { echo "categories"; exit 1; }
  echo "desktop entry valid"
  ran=1
fi
if command -v appstreamcli >/dev/null; then
  appstreamcli validate --no-net "$2" || { echo "appstreamcli rejects $2"; exit 1; }
  # the form made when a web address is given: a homepage and screenshots
  if [ -n "${3:-}" ]; then
    appstreamcli validate --no-net "$3" || { echo "appstreamcli rejects $3"; exit 1; }
    grep -q '<url type="homepage">https://' "$3" || { echo "no homepage in $3"; exit 1; }
    [ "$(grep -c '<screenshot ' "$3")" -ge 1 ] || { echo "no screenshots in $3"; exit 1; }
  fi
  ran=1
fi
[ $ran = 1 ] || { echo "no validator installed"; exit 77; }
