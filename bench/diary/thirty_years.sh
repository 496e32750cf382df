#!/bin/sh
# A diary that does not slow down as it grows: a 30-year diary (two entries a day,
# 1990 to 2019, 21,914 entries) beside a 1-year one (2019).
#   - the start to the first month of the calendar (the harness, on a day whose
#     backup is made, after a run that ended by closing the window), 30 years
#     against 1 year, and the stat-family calls of a start to the menu;
#   - marubyeol export of the 30 years to Markdown, and the import of that export
#     into an empty home (with its journal).
# Usage: sh bench/diary/thirty_years.sh [BUILD]   (needs farm-bench, strace, python3)
set -eu
cd "$(dirname "$0")/../.."
BUILD=$(cd "${1:-build}" && pwd)
work=$(mktemp -d /tmp/mb-bench-30y.XXXXXX)
trap 'rm -rf "$work"' EXIT
echo "load: $(uptime)"
python3 - "$work" <<'PY'
import sys, datetime
work = sys.argv[1]
words = ["오늘은", "학교에서", "친구와", "바다를", "보았다", "비가", "왔다", "저녁에", "라면을", "먹었다"]
def md(first, last, path):
    with open(path, "w", encoding="utf-8") as f:
        d = datetime.date(first, 1, 1)
        n = 0
        while d.year <= last:
            for k in (1, 2):
                f.write("# %s %d 일기 %d\n\n" % (d.isoformat(), k, n))
                for l in range(10):
                    f.write(" ".join(words[(n + l + i) % len(words)] for i in range(6)) + "\n")
                f.write("\n")
                n += 1
            d += datetime.timedelta(days=1)
md(1990, 2019, work + "/thirty.md")
md(2019, 2019, work + "/one.md")
PY
for h in home30 home1; do
    "$BUILD/bench/window/ready_home" "$work/$h" 0
done
"$BUILD/marubyeol" import --home "$work/home30" "$work/thirty.md" >/dev/null
"$BUILD/marubyeol" import --home "$work/home1" "$work/one.md" >/dev/null
echo "entries: 30 years $(ls "$work/home30/DATA" | wc -l), 1 year $(ls "$work/home1/DATA" | wc -l)"
# each run ends as a user's does, by closing the window (the calendar's first month
# is on the screen then), so the next start follows a run that ended well
printf '{Enter}{Right}{Down}{Enter}{Close}' >"$work/month.keys"
printf '{Enter}{Close}' >"$work/menu.keys"
harness() { "$BUILD/marubyeol-headless" --home "$1" --date 2019-12-15 --keys "$2" >/dev/null 2>&1 || true; }
# the day's backup is made (and read through) before the figures
harness "$work/home30" "$work/menu.keys"
harness "$work/home1" "$work/menu.keys"
for h in home30 home1; do
    strace -f -c -o "$work/$h.strace" -e trace=newfstatat,statx,fstat,stat,lstat \
        "$BUILD/marubyeol-headless" --home "$work/$h" --date 2019-12-15 --keys "$work/menu.keys" >/dev/null 2>&1 || true
    echo "stat-family calls of a start to the menu, $h: $(awk '$NF ~ /^(newfstatat|statx|fstat|stat|lstat)$/ {s += $4} END {print s + 0}' "$work/$h.strace")"
done
echo "== start to the first month of the calendar: 30 years (A) against 1 year (B)"
farm-bench -n 7 --vs "$BUILD/marubyeol-headless --home $work/home1 --date 2019-12-15 --keys $work/month.keys" \
    -- "$BUILD/marubyeol-headless" --home "$work/home30" --date 2019-12-15 --keys "$work/month.keys"
echo "== export of 30 years to Markdown"
farm-bench -n 5 -- "$BUILD/marubyeol" export --home "$work/home30" --format md -o "$work/out.md"
echo "== import of that export into an empty home, journal and all"
mkdir "$work/homes"
echo 0 >"$work/count"
farm-bench -n 5 -- sh -c "n=\$(cat '$work/count'); echo \$((n + 1)) >'$work/count'; exec '$BUILD/marubyeol' import --home '$work/homes/'\$n '$work/out.md' >/dev/null"
echo "load: $(uptime)"
