#!/bin/sh
# cmake --install into a temporary DESTDIR under an unusual prefix puts every file
# where the desktop looks for it, and the installed harness starts on an empty home
# through first use to the menu, with the installed data.
# Usage: install_test.sh BUILD_DIR CMAKE
set -u
build=$1 cmake=$2
fail() { echo "FAIL: $*"; exit 1; }
dest=$(mktemp -d)
trap 'rm -rf "$dest"' EXIT
prefix=/opt/mb-test
DESTDIR=$dest "$cmake" --install "$build" --prefix $prefix >"$dest/install.log" 2>&1 || { cat "$dest/install.log"; fail "install"; }
root=$dest$prefix
for f in bin/marubyeol bin/marubyeol-headless \
         share/applications/org.marubyeol.Marubyeol.desktop \
         share/metainfo/org.marubyeol.Marubyeol.metainfo.xml \
         share/man/man1/marubyeol.1.gz share/man/man1/marubyeol-headless.1.gz \
         share/doc/marubyeol/copyright \
         share/marubyeol/screen00.pcx share/marubyeol/yatop.kor share/marubyeol/marubyeol.png \
         share/marubyeol/IMS/standard.bnk; do
  [ -s "$root/$f" ] || fail "missing $f"
done
ls "$root/share/marubyeol/fonts" | grep -q . || fail "no fonts installed"
for n in 16 24 32 48 64 128 256 512; do
  icon=$root/share/icons/hicolor/${n}x${n}/apps/marubyeol.png
  [ -s "$icon" ] || fail "missing ${n} px icon"
  if command -v identify >/dev/null; then
    size=$(identify -format '%wx%h' "$icon")
    [ "$size" = "${n}x${n}" ] || fail "$icon is $size"
  fi
done
# the manual pages read without warnings
for page in marubyeol marubyeol-headless; do
  warn=$(zcat "$root/share/man/man1/$page.1.gz" | groff -k -man -Tutf8 -ww -z 2>&1)
  [ -z "$warn" ] || fail "$page.1: $warn"
done
# a marker song in the installed data shows that the installed tree was used
printf 'marker' >"$root/share/marubyeol/IMS/MARKER.IMS"
home=$dest/home
shots=$dest/shots
script='{Enter}1234{Enter}1234{Enter}rlaWkd{Enter}y{Enter}{Enter}1234{Enter}{Enter}{shot menu}{End}{Enter}'
env -u MARUBYEOL_DATA -u MARUBYEOL_HOME "$root/bin/marubyeol-headless" --home "$home" --keys - --shots "$shots" \
  <<EOF2
$script
EOF2
rc=$?
[ $rc = 0 ] || fail "installed harness exit $rc"
[ "$(cat "$home/IMS/MARKER.IMS" 2>/dev/null)" = marker ] || fail "the installed data was not used"
[ -s "$home/yatop.kor" ] && [ -s "$home/dalmuri.cfg" ] || fail "first use wrote no settings"
[ -s "$shots/menu.png" ] || fail "no menu shot"
if command -v convert >/dev/null; then
  colours=$(convert "$shots/menu.png" -format %k info:)
  [ "$colours" -gt 16 ] || fail "the menu shot shows no picture"
fi
echo "installed under $prefix, first use reached the menu"
