#!/usr/bin/env bash
# The chunk reader against a bare open-and-read loop over 10 000 WAV/AIFF
# files, and the decoders' speed (times real time) for ten minutes of WAV,
# MP3 and FLAC against sox decoding the same files natively, both as ratios.
# Korvid is timed inside its process; sox as a whole process, so its start-up
# is measured too and printed as its share of sox's time.
# Usage: bench/decode/decode.sh (after scripts/build.sh win64)
set -euo pipefail
ROOT="$(cd "$(dirname "$0")/../.." && pwd)"
source "$ROOT/scripts/wine-env.sh"
bin="$KORVID_BUILD/win64/bench/decode"
mkdir -p "$KORVID_BUILD/wine"
work="$(mktemp -d "$KORVID_BUILD/wine/decode-bench.XXXXXX")"
cleanup() {
  wine_env_down
  rm -rf "$work"
}
trap cleanup EXIT
winpath() { local p="Z:$1"; echo "${p//\//\\}"; }

# 10 000 small files: WAV with LIST/INFO and "acid" chunks, AIFF and AIFC.
python3 "$ROOT/tools/make-chunk-files.py" "$work/files" 10000

# Ten minutes of each format: long enough that sox's start-up is a small
# share of its time (measured below on a 0.1 s file of the same format).
minutes=10
seconds=$(( minutes * 60 ))
sox -n -r 44100 -b 16 -c 2 "$work/long.wav" synth "$seconds" sine 300-900 sine 500 gain -3
lame --quiet -b 192 "$work/long.wav" "$work/long.mp3"
sox "$work/long.wav" "$work/long.flac"
for format in wav mp3 flac; do
  sox "$work/long.$format" "$work/short.$format" trim 0 0.1
done

wine_env_up
echo "== chunk reader, 10 000 files (same Wine, same files)"
"$WINE" "$bin/chunk_bench.exe" "$(winpath "$work/files")" | tr -d '\r'

# The seconds one sox process takes to decode the files one after another,
# start-up included (best of runs). Usage: sox_seconds RUNS FILE...
sox_seconds() {
  local runs="$1" best=""
  shift
  for (( round = 0; round < runs; ++round )); do
    local start end
    start=$(date +%s.%N)
    sox "$@" -t raw -e floating-point -b 32 -c 2 - > /dev/null
    end=$(date +%s.%N)
    best="$(python3 -c "t = $end - $start; b = '$best'; print(t if not b or t < float(b) else b)")"
  done
  echo "$best"
}

echo "== decoding, times real time (best of 3): Korvid under Wine vs sox natively"
echo "   Korvid: $minutes minutes, timed inside its process. sox: a whole process, fed the $minutes minutes"
echo "   as many times as it takes for its start-up (a 0.1 s file) to be under 2 % of its time."
printf '%-6s %10s %10s %8s %10s %12s %9s\n' format korvid sox ratio 'sox min' 'sox start s' 'start %'
for format in wav mp3 flac; do
  file="$work/long.$format"
  ours="$("$WINE" "$bin/decode_bench.exe" "$(winpath "$file")" | tr -d '\r' | awk '{print $NF}')"
  start="$(sox_seconds 5 "$work/short.$format")"
  # The decoding time of one copy, from four in one warm process; eighty
  # start-ups of decoding keep the share near 1.2 %.
  four="$(sox_seconds 2 "$file" "$file" "$file" "$file")"
  copies="$(python3 -c "import math; print(max(1, math.ceil(80 * $start / max(($four - $start) / 4, 1e-3))))")"
  inputs=()
  for (( i = 0; i < copies; ++i )); do inputs+=("$file"); done
  whole="$(sox_seconds 3 "${inputs[@]}")"
  python3 -c "
ours, whole, start, copies = $ours, $whole, $start, $copies
sox = copies * $seconds / whole
share = 100 * start / whole
print('%-6s %10.1f %10.1f %8.2f %10d %12.4f %8.2f%%%s' % ('$format', ours, sox, ours / sox, copies * $minutes, start,
      share, '' if share < 2 else '  (start-up over 2 %)'))"
done
