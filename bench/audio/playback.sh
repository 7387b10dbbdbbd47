#!/usr/bin/env bash
# Playback benchmark under Wine with a paced PulseAudio sink: time from Play
# to the first sounding frame in the recording per format (WAV, MP3, FLAC;
# median and worst of 20): auditioning the items of a play list one after the
# other (each opened ahead while the one before played) and, for comparison,
# a file played outside any list (opened on Play); the render callback's time
# per tick (median, 99th percentile, worst), the underruns and the gaps in
# the sound over a play list of 50 short mixed-format files with interval 0.
# One recording spans every measure, so that all share one placing of the
# sink's clock on the wall clock; a summary puts each figure beside its goal.
# Usage: bench/audio/playback.sh (after scripts/build.sh win64)
set -euo pipefail
ROOT="$(cd "$(dirname "$0")/../.." && pwd)"
source "$ROOT/scripts/wine-env.sh"
source "$ROOT/audio/tests/paced-sink.sh"
bench="$KORVID_BUILD/win64/bench/audio/playback_bench.exe"
here="$ROOT/bench/audio"

mkdir -p "$KORVID_BUILD/wine"
work="$(mktemp -d "$KORVID_BUILD/wine/playback-bench.XXXXXX")"
recorder=""
cleanup() {
  if [[ -n "$recorder" ]]; then kill "$recorder" 2> /dev/null || true; fi
  paced_sink_down
  wine_env_down
  rm -rf "$work"
}
trap cleanup EXIT
# A time-out of the test runner ends the run through the same clean-up.
trap 'exit 1' TERM INT
wine_env_up
paced_sink_up "$work/pulse"
winpath() { local p="Z:$1"; echo "${p//\//\\}"; }

# Each file starts with sound at its first sample (lame's encoder delay aside).
sox -n -r 44100 -b 16 -c 2 "$work/tone.wav" synth 0.3 sine 440 gain -6
lame --quiet -b 192 "$work/tone.wav" "$work/tone.mp3"
sox "$work/tone.wav" "$work/tone.flac"

# measure NAME ARGS...: runs the benchmark while the recorder listens and
# keeps its Play times for the summary.
measure() {
  local name="$1"
  shift
  "$WINE" "$bench" "$@" | tr -d '\r' > "$work/plays-$name.txt"
  echo "== $name"
  grep -v '^play \|^first ' "$work/plays-$name.txt" || true
}

# The first sound of a new sink starts late: a few plays before recording.
"$WINE" "$bench" baseline 3 > /dev/null
"$here/onsets.py" > "$work/onsets.txt" &
recorder=$!
sleep 0.5
# The floor before and after the rest, so that a drift of the machine's load
# weighs on both sides.
measure floor-before baseline 10
for format in wav mp3 flac; do
  measure "$format" latency 20 "$(winpath "$work/tone.$format")"
  measure "cold-$format" cold 20 "$(winpath "$work/tone.$format")"
done
measure floor-after baseline 10
cat "$work/plays-floor-before.txt" "$work/plays-floor-after.txt" > "$work/plays-floor.txt"
sleep 0.3
kill -TERM "$recorder"
wait "$recorder" || true
recorder=""

# The time from each Play to the next onset in the recording.
for name in floor wav cold-wav mp3 cold-mp3 flac cold-flac; do
  python3 - "$work/plays-$name.txt" "$work/onsets.txt" "$work/median-$name" "$name" <<'PY'
import sys
plays = [(int(l.split()[1]) - 116444736000000000) / 1e7 for l in open(sys.argv[1]) if l.startswith('play ')]
onsets = [float(l) for l in open(sys.argv[2]) if l.strip()]
latencies = []
for play, following in zip(plays, plays[1:] + [float('inf')]):
    heard = [o for o in onsets if play - 0.005 <= o < min(following, play + 1.0)]
    if heard:
        latencies.append((heard[0] - play) * 1000)
latencies.sort()
print('%s: Play to first sound in the recording: %d of %d heard, median %.1f ms, worst %.1f ms' %
      (sys.argv[4], len(latencies), len(plays), latencies[len(latencies) // 2], latencies[-1]) if latencies else
      '%s: nothing heard' % sys.argv[4])
if latencies:
    open(sys.argv[3], 'w').write('%.1f\n' % latencies[len(latencies) // 2])
PY
done

files=()
for i in $(seq 0 49); do
  case $((i % 3)) in 0) ext=wav ;; 1) ext=mp3 ;; 2) ext=flac ;; esac
  f="$work/list$i.$ext"
  sox -n -r 44100 -b 16 -c 2 "$work/list$i.wav" synth 0.25 sine $((300 + 20 * i)) gain -6
  case $ext in
    mp3) lame --quiet -b 192 "$work/list$i.wav" "$f" ;;
    flac) sox "$work/list$i.wav" "$f" ;;
  esac
  files+=("$(winpath "$f")")
done
echo "== play list"
"$WINE" "$bench" playlist "${files[@]}" | tr -d '\r' | tee "$work/playlist.txt"

# The figures beside their goals.
echo "== summary"
floor="$(cat "$work/median-floor" 2> /dev/null || echo nan)"
echo "bare DirectSound buffer (the floor of Wine and the sink): median $floor ms"
for format in wav mp3 flac; do
  python3 -c "import sys; m, c, f = float(sys.argv[2]), float(sys.argv[3]), float(sys.argv[4])
print('%s: median Play to sound %.1f ms, %+.1f ms over the floor (goal: within 30 ms); opened on Play %.1f ms (%+.1f)'
      % (sys.argv[1], m, m - f, c, c - f))" \
    "$format" "$(cat "$work/median-$format" 2> /dev/null || echo nan)" \
    "$(cat "$work/median-cold-$format" 2> /dev/null || echo nan)" "$floor"
done
grep '^render callback per tick' "$work/playlist.txt" || true
sed -n 's/^\(underruns.*\)$/\1 (goal: 0)/p; s/^\(gaps.*\)$/\1 (goal: 0)/p' "$work/playlist.txt"
