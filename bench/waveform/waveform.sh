#!/usr/bin/env bash
# Waveform benchmark under Wine: waveforms per second for 30 rows of each
# format, the time to the selected file's waveform with 1 000 files queued,
# the peak memory of 10- and 60-minute MP3 and FLAC files, and ComputePeaks'
# speed against a plain pass over the same mapping. Each figure is printed
# beside its goal.
# Usage: bench/waveform/waveform.sh (after scripts/build.sh win64)
set -euo pipefail
ROOT="$(cd "$(dirname "$0")/../.." && pwd)"
source "$ROOT/scripts/wine-env.sh"
bench="$KORVID_BUILD/win64/bench/waveform/waveform_bench.exe"
mkdir -p "$KORVID_BUILD/wine"
work="$(mktemp -d "$KORVID_BUILD/wine/waveform-bench.XXXXXX")"
cleanup() {
  wine_env_down
  rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 1' TERM INT
wine_env_up
winpath() { local p="Z:$1"; echo "${p//\//\\}"; }
run() { "$WINE" "$bench" "$@" 2> /dev/null | tr -d '\r'; }

# 30 rows of 10-second files per format: one sound, 30 names (hard links).
tone=(synth 10 sine 300-900 sine 500 gain -3)
sox -n -r 44100 -b 16 -c 2 "$work/row.wav" "${tone[@]}"
sox "$work/row.wav" "$work/row.aiff"
lame --quiet -b 192 "$work/row.wav" "$work/row.mp3"
sox "$work/row.wav" "$work/row.flac"
sox "$work/row.wav" "$work/row.ogg"
for ext in wav aiff mp3 flac ogg; do
  mkdir "$work/rows-$ext"
  for i in $(seq 1 30); do ln "$work/row.$ext" "$work/rows-$ext/row$i.$ext"; done
  echo "== 30 rows of 10 s $ext"
  run rows "$(winpath "$work/rows-$ext")"
done

# 1 000 queued 2-second files, then a selected 30-second MP3.
sox -n -r 44100 -b 16 -c 2 "$work/short.wav" synth 2 sine 440 gain -3
mkdir "$work/queue"
for i in $(seq 1 1000); do ln "$work/short.wav" "$work/queue/q$i.wav"; done
sox -n -r 44100 -b 16 -c 2 -t wav - synth 30 sine 440 gain -3 2> /dev/null | lame --quiet -b 192 - "$work/selected.mp3"
echo "== selected file behind 1 000 queued"
run selected "$(winpath "$work/selected.mp3")" "$(winpath "$work/queue")"

# peak_rss FILE: the peak resident megabytes of one waveform_bench run over
# FILE, then what it printed (the process Wine runs the program in is this
# script's child).
peak_rss() {
  python3 - "$WINE" "$bench" "$1" <<'PY'
import os, subprocess, sys
child = subprocess.Popen([sys.argv[1], sys.argv[2], 'memory', sys.argv[3]], stdout=subprocess.PIPE,
                         stderr=subprocess.DEVNULL)
out = child.stdout.read().decode().strip()
_, status, usage = os.wait4(child.pid, 0)
print(usage.ru_maxrss / 1000.0, out)
PY
}

make_sound() {  # SECONDS EXT FILE
  case $2 in
    mp3) sox -n -r 44100 -b 16 -c 2 -t wav - synth "$1" sine 440 gain -3 2> /dev/null | lame --quiet -b 128 - "$3" ;;
    flac) sox -n -r 44100 -b 16 -c 2 "$3" synth "$1" sine 440 gain -3 ;;
  esac
}

for ext in mp3 flac; do
  make_sound 1 "$ext" "$work/one.$ext"
  read -r base _ < <(peak_rss "$(winpath "$work/one.$ext")")
  for minutes in 10 60; do
    make_sound $((minutes * 60)) "$ext" "$work/long.$ext"
    read -r peak _ pcm < <(peak_rss "$(winpath "$work/long.$ext")")
    echo "== peak memory, $minutes-minute $ext"
    python3 -c "import sys; p, b, pcm, ext = float(sys.argv[1]), float(sys.argv[2]), float(sys.argv[3]), sys.argv[4]
print('%.1f MB above the run over a 1-second file; its 8-bit stereo PCM is %.1f MB%s' % (p - b, pcm,
      ' (goal: within %.1f MB)' % (pcm * 1.1) if ext == 'mp3' else ''))" "$peak" "$base" "$pcm" "$ext"
    rm -f "$work/long.$ext"
  done
done

sox -n -r 44100 -b 16 -c 2 "$work/peaks.wav" synth 600 sine 440 gain -3
echo "== ComputePeaks over a 10-minute 16-bit stereo WAV"
run peaks "$(winpath "$work/peaks.wav")"
