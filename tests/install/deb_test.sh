#!/bin/sh
# The Debian package: CPack makes it from the build, its Depends come from the
# shared libraries, it holds the program, the data, the desktop files, icons,
# manual pages and copyright, all owned by root, and lintian finds no error in it.
# Usage: deb_test.sh BUILD_DIR
set -u
build=$1
fail() { echo "FAIL: $*"; exit 1; }
command -v cpack >/dev/null && command -v dpkg-deb >/dev/null && command -v dpkg-shlibdeps >/dev/null ||
  { echo "cpack, dpkg-deb or dpkg-shlibdeps missing"; exit 77; }
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
(cd "$build" && cpack -G DEB -B "$out" >"$out/cpack.log" 2>&1) || { cat "$out/cpack.log"; fail "cpack"; }
deb=$(ls "$out"/marubyeol_*.deb 2>/dev/null | head -1)
[ -n "$deb" ] || fail "no package made"
depends=$(dpkg-deb -f "$deb" Depends)
echo "Depends: $depends"
for lib in libsdl2-2.0-0 libhangul1 libadplug libpng16-16 libstdc++6 libc6; do
  echo "$depends" | grep -q "$lib" || fail "Depends lacks $lib"
done
[ "$(dpkg-deb -f "$deb" Package)" = marubyeol ] || fail "package name"
dpkg-deb -f "$deb" Description | grep -q "마루별" || fail "description"
dpkg-deb --contents "$deb" >"$out/contents"
for f in ./usr/bin/marubyeol ./usr/bin/marubyeol-headless \
         ./usr/share/applications/org.marubyeol.Marubyeol.desktop \
         ./usr/share/metainfo/org.marubyeol.Marubyeol.metainfo.xml \
         ./usr/share/icons/hicolor/16x16/apps/marubyeol.png ./usr/share/icons/hicolor/512x512/apps/marubyeol.png \
         ./usr/share/man/man1/marubyeol.1.gz ./usr/share/man/man1/marubyeol-headless.1.gz \
         ./usr/share/doc/marubyeol/copyright ./usr/share/doc/marubyeol/changelog.gz \
         ./usr/share/marubyeol/screen00.pcx ./usr/share/marubyeol/IMS/standard.bnk; do
  grep -q " $f\$" "$out/contents" || fail "the package lacks $f"
done
awk '{print $2}' "$out/contents" | grep -v '^root/root$' && fail "files not owned by root"
if command -v lintian >/dev/null; then
  lintian --tag-display-limit 0 "$deb" >"$out/lintian" 2>&1
  cat "$out/lintian"
  grep -q '^E: ' "$out/lintian" && fail "lintian reports errors"
  echo "lintian: $(grep -c '^E: ' "$out/lintian") errors, $(grep -c '^W: ' "$out/lintian") warnings"
else
  echo "lintian not installed: package checked without it"
fi
