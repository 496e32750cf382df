#!/bin/sh
# Installs the Debian packages that are missing (run as root): with "run", only what
# building and running the diary needs; without, also what the tests, the
# benchmarks, the window tests and the package checks need.
set -e
# to build and run the diary
RUN_PKGS="build-essential cmake pkg-config libsdl2-dev libx11-dev libhangul-dev libhangul-data unicode-data libadplug-dev \
libfreetype-dev unifont fonts-nanum fonts-unfonts-core libpng-dev libarchive-dev libsodium-dev"
# the tests, benchmarks and checks besides
PKGS="$RUN_PKGS clang git python3 googletest libgtest-dev \
libbenchmark-dev xvfb xauth xdotool x11-xkb-utils xclip imagemagick sox openbox \
libarchive-tools desktop-file-utils appstream lintian dpkg-dev file groff-base strace chromium poppler-utils"
[ "${1:-}" = run ] && PKGS=$RUN_PKGS
missing=""
for p in $PKGS; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing="$missing $p"
done
if [ -n "$missing" ]; then
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -qq
  apt-get install -y -qq --no-install-recommends $missing
fi
