#!/bin/sh
# A long run of the kill sweep of the test suite: the harness killed at random
# moments of a session that types, stores, amends, deletes and saves settings.
#
#   scripts/kill-sweep.sh [KILLS]     (default 2000)
#
# Environment: BUILD (default build), JOBS parallel shards (default 4),
# MB_FUZZ_SEED (default 1; shard i runs with MB_FUZZ_SEED + i).
# Prints the distinct states seen after the kills, then the figures: kills (runs
# started; those that ended before their kill time are counted apart), states,
# lines lost and failed checks. Exit 1 on any fault.
set -eu
cd "$(dirname "$0")/.."
BUILD=${BUILD:-build}
KILLS=${1:-2000}
JOBS=${JOBS:-4}
SEED=${MB_FUZZ_SEED:-1}
bin=$BUILD/tests/diary/test_diary
[ -x "$bin" ] || { echo "no $bin: build first" >&2; exit 2; }
# The sweep makes 20 kills per unit of MB_FUZZ_SCALE.
scale=$(( (KILLS + 20 * JOBS - 1) / (20 * JOBS) ))
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
start=$(date +%s)
pids=
i=1
while [ "$i" -le "$JOBS" ]; do
    MB_FUZZ_SEED=$((SEED + i)) MB_FUZZ_SCALE=$scale MB_KILL_STATES=$tmp/states \
        "$bin" --gtest_filter='KillSweep.*' >"$tmp/out.$i" 2>&1 &
    pids="$pids $!"
    i=$((i + 1))
done
failed_shards=0
for pid in $pids; do wait "$pid" || failed_shards=$((failed_shards + 1)); done
cat "$tmp"/out.* | grep '^kill sweep:' || true
kills=$(cat "$tmp"/out.* | sed -n 's/^kill sweep:.*; kills \([0-9]*\),.*/\1/p' | awk '{s += $1} END {print s + 0}')
ended=$(cat "$tmp"/out.* | sed -n 's/.*runs that ended first \([0-9]*\),.*/\1/p' | awk '{s += $1} END {print s + 0}')
lost=$(cat "$tmp"/out.* | sed -n 's/.*lines lost \([0-9]*\)$/\1/p' | awk '{s += $1} END {print s + 0}')
checks=$(cat "$tmp"/out.* | grep -c 'Failure$' || true)
states=$(sort -u "$tmp/states" 2>/dev/null | wc -l)
echo "states seen after the kills:"
sort -u "$tmp/states" 2>/dev/null | sed 's/^/  /'
echo "kills $kills, runs that ended first $ended, states seen $states, lines lost $lost, failed checks $checks, failed shards $failed_shards, $(( $(date +%s) - start )) s"
if [ "$checks" -ne 0 ] || [ "$failed_shards" -ne 0 ]; then
    grep -h -A3 'Failure$' "$tmp"/out.* | head -40
    exit 1
fi
