#!/usr/bin/env bash
# The chunk reader against a bare open-and-read loop over 10 000 WAV/AIFF
# files, and the decoders' speed (times real time) for WAV, MP3 and FLAC
# against sox decoding the same files natively, both as ratios.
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

# One minute of each format.
sox -n -r 44100 -b 16 -c 2 "$work/minute.wav" synth 60 sine 300-900 sine 500 gain -3
lame --quiet -b 192 "$work/minute.wav" "$work/minute.mp3"
sox "$work/minute.wav" "$work/minute.flac"

wine_env_up
echo "== chunk reader, 10 000 files (same Wine, same files)"
"$WINE" "$bin/chunk_bench.exe" "$(winpath "$work/files")" | tr -d '\r'

echo "== decoding, times real time (best of 3): Korvid under Wine vs sox natively"
printf '%-6s %10s %10s %8s\n' format korvid sox ratio
for format in wav mp3 flac; do
  file="$work/minute.$format"
  ours="$("$WINE" "$bin/decode_bench.exe" "$(winpath "$file")" | tr -d '\r' | awk '{print $NF}')"
  best=0
  for round in 1 2 3; do
    start=$(date +%s.%N)
    sox "$file" -t raw -e floating-point -b 32 -c 2 - > /dev/null
    end=$(date +%s.%N)
    best="$(python3 -c "print(max($best, 60.0 / ($end - $start)))")"
  done
  python3 -c "print('%-6s %10.1f %10.1f %8.2f' % ('$format', $ours, $best, $ours / $best))"
done
