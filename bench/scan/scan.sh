#!/usr/bin/env bash
# The folder scan's files per second against a bare find-open-read loop over
# the same files under the same Wine: 20 000 WAV/AIFF files (goal 0.8, plus
# the status line's share and a rescan through the same map, goal 5x),
# 2 000 MP3 files (goal 0.7) and 500 FLAC files (reported).
# Usage: bench/scan/scan.sh (after scripts/build.sh win64 scan_bench)
set -euo pipefail
ROOT="$(cd "$(dirname "$0")/../.." && pwd)"
source "$ROOT/scripts/wine-env.sh"
bench="$KORVID_BUILD/win64/bench/scan/scan_bench.exe"
mkdir -p "$KORVID_BUILD/wine"
work="$(mktemp -d "$KORVID_BUILD/wine/scan-bench.XXXXXX")"
cleanup() {
  wine_env_down
  rm -rf "$work"
}
trap cleanup EXIT
winpath() { local p="Z:$1"; echo "${p//\//\\}"; }

# WAV (with "acid" and LIST/INFO chunks), AIFF and AIFC, 200 a folder.
python3 "$ROOT/tools/make-chunk-files.py" "$work/wav" 20000 200

# Copies of one short file in sub-folders: folder, count, source.
copies() {
  python3 - "$1" "$2" "$3" <<'PY'
import os, shutil, sys
root, count, source = sys.argv[1], int(sys.argv[2]), sys.argv[3]
ext = os.path.splitext(source)[1]
for i in range(count):
    folder = os.path.join(root, 'set%02d' % (i // 100))
    os.makedirs(folder, exist_ok=True)
    shutil.copyfile(source, os.path.join(folder, '%05d%s' % (i, ext)))
PY
}
sox -n -r 44100 -b 16 -c 2 "$work/one.wav" synth 3 sine 300-900 sine 500 gain -3
lame --quiet -b 192 "$work/one.wav" "$work/one.mp3"
sox -n -r 48000 -b 24 -c 2 "$work/one.flac" synth 3 sine 300-900 sine 500 gain -3
copies "$work/mp3" 2000 "$work/one.mp3"
copies "$work/flac" 500 "$work/one.flac"

wine_env_up
echo "== 20 000 WAV/AIFF files"
"$WINE" "$bench" 0.8 "$(winpath "$work/wav")" .wav .aif .aiff | tr -d '\r'
echo "== 2 000 MP3 files"
"$WINE" "$bench" 0.7 "$(winpath "$work/mp3")" .mp3 | tr -d '\r'
echo "== 500 FLAC files (reported)"
"$WINE" "$bench" 0 "$(winpath "$work/flac")" .flac | tr -d '\r'
