#!/bin/sh
# The HTML export printed by Chromium to PDF: every page on white, margins included,
# and no month heading left alone at the foot of a page.
# Usage: print_test.sh MARUBYEOL
set -u
prog=$1
fail() { echo "FAIL: $*"; exit 1; }
browser=$(command -v chromium || command -v chromium-browser || command -v google-chrome || true)
[ -n "$browser" ] || { echo "no chromium: skipped"; exit 77; }
command -v pdftoppm >/dev/null && command -v pdftotext >/dev/null || { echo "no poppler-utils: skipped"; exit 77; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# two years of entries of varied length, so that month headings fall all over the pages
md="$work/in.md"
: > "$md"
for m in 01 02 03 04 05 06 07 08 09 10 11 12; do
  for y in 1997 1998; do
    for d in 03 11 19 27; do
      n=$(( (1${m} + 1${d} + y) % 7 + 1 ))
      printf '# %s-%s-%s 1 %s월 %s일의 일기\n\n' "$y" "$m" "$d" "$m" "$d" >> "$md"
      i=0
      while [ $i -lt $n ]; do
        printf '오늘은 바다에 갔다. 파도가 높았고 바람이 불었다. 줄 %s\n' "$i" >> "$md"
        i=$((i + 1))
      done
      printf '\n' >> "$md"
    done
  done
done
"$prog" import --home "$work/home" "$md" >/dev/null || fail "import"
"$prog" export --home "$work/home" --format html -o "$work/diary.html" || fail "export"
sandbox=""
[ "$(id -u)" = 0 ] && sandbox="--no-sandbox"  # Chromium will not start as root without it
# shellcheck disable=SC2086
timeout 120 "$browser" --headless --disable-gpu --disable-quic --no-first-run --disable-background-networking \
  --disable-component-update --disable-sync $sandbox --user-data-dir="$work/profile" \
  --no-pdf-header-footer --print-to-pdf="$work/diary.pdf" "file://$work/diary.html" >/dev/null 2>&1
[ -s "$work/diary.pdf" ] || fail "chromium made no PDF"
pdftoppm -r 20 -gray "$work/diary.pdf" "$work/page" || fail "pdftoppm"
pages=$(ls "$work"/page-*.pgm | wc -l)
[ "$pages" -ge 3 ] || fail "only $pages pages"
# every page: its corner (the margin) and its darkest tenth are light
python3 - "$work" <<'PY' || exit 1
import glob, sys
bad = []
for p in sorted(glob.glob(sys.argv[1] + "/page-*.pgm")):
    data = open(p, "rb").read()
    parts = data.split(maxsplit=4)
    w, h = int(parts[1]), int(parts[2])
    px = parts[4][-w * h:]
    corner = px[0]
    light = sum(1 for v in px if v > 200) / len(px)
    if corner < 200 or light < 0.8:
        bad.append("%s: margin %d, light share %.2f" % (p.rsplit("/", 1)[1], corner, light))
if bad:
    print("FAIL: dark pages:", "; ".join(bad))
    sys.exit(1)
PY
# no page ends with a month heading ("1997년 3월")
i=1
while [ $i -le "$pages" ]; do
  last=$(pdftotext -f $i -l $i -layout "$work/diary.pdf" - | sed 's/\f//g' | grep -v '^[[:space:]]*$' | tail -1)
  echo "$last" | grep -Eq '^[[:space:]]*[0-9]{4}년 [0-9]{1,2}월[[:space:]]*$' && fail "page $i ends with the heading '$last'"
  i=$((i + 1))
done
echo "print: $pages pages on white, no heading alone at a page's foot"
