#!/usr/bin/env bash
# End to end under Wine: the command-line player through DirectSound into a
# paced PulseAudio sink. A play list of a 440 Hz tone and a 1 kHz tone with a
# 1 s interval must sound in that order with the gap between them, and half
# the volume must halve the recorded amplitude.
# Usage: play_e2e.sh PLAY_EXE
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
play="$1"
source "$here/../../scripts/wine-env.sh"
source "$here/paced-sink.sh"

mkdir -p "$KORVID_BUILD/wine"
work="$(mktemp -d "$KORVID_BUILD/wine/play-e2e.XXXXXX")"
own_wine=""
cleanup() {
  paced_sink_down
  if [[ -n "$own_wine" ]]; then wine_env_down; fi
  rm -rf "$work"
}
trap cleanup EXIT
# A time-out of the test runner ends the run through the same clean-up.
trap 'exit 1' TERM INT
if [[ -z "${KORVID_WINE_UP:-}" ]]; then
  # Run on its own: one Wine environment at a time, as scripts/wine-run.sh does.
  exec {run_lock}> "$KORVID_BUILD/wine/run.lock"
  flock "$run_lock"
  own_wine=1
  wine_env_up
fi

sox -n -r 44100 -b 16 -c 2 "$work/a440.wav" synth 0.5 sine 440 gain -6
sox -n -r 44100 -b 16 -c 2 "$work/b1000.wav" synth 0.5 sine 1000 gain -6
winpath() { local p="Z:$1"; echo "${p//\//\\}"; }

# The Wine runs below reach the private server, not the ALSA file sink.
paced_sink_up "$work/pulse"

# record NAME ARGS...: plays under Wine while recording NAME.wav; the
# stretches of sound go to NAME.txt.
record() {
  local name="$1"
  shift
  paced_sink_record "$work/$name.wav"
  timeout 60 "$WINE" "$play" "$@" > "$work/$name.out"
  paced_sink_stop_recording
  "$here/recording_segments.py" "$work/$name.wav" > "$work/$name.txt"
  echo "== $name: $*"
  cat "$work/$name.out" "$work/$name.txt"
}

record list --interval 1000 --volume 1 "$(winpath "$work/a440.wav")" "$(winpath "$work/b1000.wav")"
record half --volume 0.5 "$(winpath "$work/a440.wav")"

python3 - "$work" <<'PY'
import sys
work = sys.argv[1]
def stretches(name):
    return [tuple(map(float, line.split())) for line in open('%s/%s.txt' % (work, name)) if line.strip()]
failures = []
def check(ok, what):
    if not ok:
        failures.append(what)

full = stretches('list')
check(len(full) == 2, 'two stretches of sound in the play list, found %d' % len(full))
if len(full) == 2:
    (s1, e1, f1, r1), (s2, e2, f2, r2) = full
    check(abs(f1 - 440) < 20, 'first tone is 440 Hz, found %g' % f1)
    check(abs(f2 - 1000) < 30, 'second tone is 1 kHz, found %g' % f2)
    check(0.4 < e1 - s1 < 0.7 and 0.4 < e2 - s2 < 0.7, 'each tone lasts about 0.5 s')
    check(0.85 < s2 - e1 < 1.3, 'about 1 s of silence between the tones, found %.3f' % (s2 - e1))
    half = stretches('half')
    check(len(half) == 1, 'one stretch at half volume, found %d' % len(half))
    if len(half) == 1:
        ratio = half[0][3] / r1
        check(0.45 < ratio < 0.55, 'half the volume halves the amplitude, ratio %.3f' % ratio)
for failure in failures:
    print('FAILED:', failure)
sys.exit(1 if failures else 0)
PY
outs="$(tr -d '\r' < "$work/list.out")"
[[ "$outs" == $'start 0 '*$'\nstart 1 '*$'\ndone' ]] || { echo "FAILED: item-changed messages out of order"; exit 1; }
echo "play end to end: passed"
