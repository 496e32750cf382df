#!/bin/sh
# Plays a song through the headless harness three times, all voices, the tune's voices
# alone and the accompaniment's alone, and prints their A-weighted levels:
#
#   sh scripts/song-parts.sh BUILD SONG.song TUNE_VOICES ACC_VOICES SECONDS [OUT_DIR]
#   sh scripts/song-parts.sh build assets/songs/jindo.song 0,1,2 3,4,5,6,7 99
#
# The WAVs stay in OUT_DIR (default: a new folder under /tmp) for sox spectrograms.
# Needs python3-numpy for the measurement.
set -e
build=$1 song=$2 tune=$3 acc=$4 secs=$5
[ -n "$secs" ] || { sed -n '2,8p' "$0"; exit 2; }
root=$(cd "$(dirname "$0")/.." && pwd)
out=${6:-$(mktemp -d /tmp/song-parts.XXXXXX)}
mkdir -p "$out"
work=$(mktemp -d /tmp/song-parts-work.XXXXXX)
trap 'rm -rf "$work"' EXIT
harness="$build/marubyeol-headless"
# a diary home laid out by a first start, with a user record of its own (name, then
# password dal9, in the record's 17 + 9 bytes) so that no first-use questions come
"$harness" --home "$work/home" --date 2027-01-02 --keys /dev/null >/dev/null 2>&1 || true
python3 -c 'import sys; open(sys.argv[1], "wb").write(b"songs".ljust(17, b"\0") + b"dal9".ljust(9, b"\0"))' "$work/home/yatop.kor"
ticks=$(awk "BEGIN { print int($secs * 18.2065) + 1 }")
for part in all tune acc; do
  case $part in all) only= ;; tune) only="--only $tune" ;; acc) only="--only $acc" ;; esac
  # shellcheck disable=SC2086
  "$build/tools/songgen/songgen" --instruments "$root/assets/songs/instruments.txt" --out "$work/$part" $only "$song" >/dev/null
  stem=$(basename "$work/$part"/*.IMS .IMS)
  rm -rf "$work/h" && cp -r "$work/home" "$work/h"
  cp "$work/$part/$stem.IMS" "$work/h/IMS/NI-WHITE.IMS"   # the song the settings name
  cp "$work/$part/$stem.BNK" "$work/h/IMS/NI-WHITE.BNK"
  printf '{Enter}dal9{Enter}{Enter}{wait %s}' "$ticks" |
    "$harness" --home "$work/h" --date 2027-01-02 --keys - --audio "$out/$stem-$part.wav" >/dev/null 2>&1 || true
done
python3 "$root/scripts/song-meter.py" "$out/$stem-all.wav" "$out/$stem-tune.wav" "$out/$stem-acc.wav"
echo "WAVs in $out"
