#!/bin/sh
# Installs the Debian packages the build, the tests and the window need (run as root).
set -e
PKGS="build-essential cmake pkg-config git python3 libsdl2-dev libhangul-dev libhangul-data libadplug-dev \
libfreetype-dev unifont fonts-nanum fonts-unfonts-core libpng-dev googletest libgtest-dev \
libbenchmark-dev libx11-dev xvfb xauth xdotool imagemagick sox openbox \
libarchive-dev libarchive-tools libsodium-dev desktop-file-utils appstream lintian dpkg-dev file groff-base"
missing=""
for p in $PKGS; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing="$missing $p"
done
if [ -n "$missing" ]; then
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -qq
  apt-get install -y -qq --no-install-recommends $missing
fi
