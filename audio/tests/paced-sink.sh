# Sourced by the playback end-to-end test and benchmarks: a private PulseAudio
# server with a null sink "rec" (it keeps real time, unlike the ALSA file sink
# of wine-env.sh) whose monitor parec records.
# paced_sink_up DIR: starts the server with its socket in DIR and exports
# PULSE_SERVER for the Wine runs that follow; paced_sink_record FILE starts
# parec; paced_sink_down stops what was started, by process id.

paced_sink_up() {
  PACED_SINK_DIR="$1"
  mkdir -p "$PACED_SINK_DIR/run"
  chmod 700 "$PACED_SINK_DIR/run"
  export XDG_RUNTIME_DIR="$PACED_SINK_DIR/run"
  # Anonymous access on a socket in a private folder: no cookie to share
  # between the server, parec and the Wine process.
  pulseaudio -D -n --exit-idle-time=-1 --log-target="file:$PACED_SINK_DIR/pulse.log" \
    --load="module-native-protocol-unix socket=$PACED_SINK_DIR/run/native auth-anonymous=1" \
    --load="module-null-sink sink_name=rec rate=44100 channels=2" || return 1
  export PULSE_SERVER="unix:$PACED_SINK_DIR/run/native"
  local i
  for i in $(seq 1 100); do
    pactl set-default-sink rec > /dev/null 2>&1 && break
    sleep 0.05
  done
  # A stream of silence keeps the sink running from the start: an idle null
  # sink's monitor begins delivering only some time after a stream starts,
  # which would cut the first sound from the recording.
  pacat --playback -d rec --raw --format=s16le --rate=44100 --channels=2 < /dev/zero &
  PACED_SINK_KEEPALIVE=$!
  for i in $(seq 1 100); do
    [[ "$(pactl list short sinks 2> /dev/null | cut -f5)" == RUNNING ]] && return 0
    sleep 0.05
  done
  echo "paced-sink: the sink did not start" >&2
  return 1
}

# Returns once samples reach the file.
paced_sink_record() {
  parec -d rec.monitor --latency-msec=10 --rate=44100 --channels=2 --format=s16le --file-format=wav "$1" &
  PACED_SINK_PAREC=$!
  local i
  for i in $(seq 1 200); do
    [[ "$(stat -c %s "$1" 2> /dev/null || echo 0)" -gt 4096 ]] && return 0
    sleep 0.01
  done
  echo "paced-sink: nothing recorded" >&2
  return 1
}

# Ends the recording; the file is complete afterwards.
paced_sink_stop_recording() {
  if [[ -n "${PACED_SINK_PAREC:-}" ]]; then
    kill "$PACED_SINK_PAREC" 2> /dev/null || true
    wait "$PACED_SINK_PAREC" 2> /dev/null || true
    unset PACED_SINK_PAREC
  fi
}

paced_sink_down() {
  paced_sink_stop_recording
  if [[ -n "${PACED_SINK_KEEPALIVE:-}" ]]; then
    kill "$PACED_SINK_KEEPALIVE" 2> /dev/null || true
    wait "$PACED_SINK_KEEPALIVE" 2> /dev/null || true
    unset PACED_SINK_KEEPALIVE
  fi
  if [[ -n "${PACED_SINK_DIR:-}" && -f "$PACED_SINK_DIR/run/pulse/pid" ]]; then
    local pid
    pid="$(cat "$PACED_SINK_DIR/run/pulse/pid")"
    kill "$pid" 2> /dev/null || true
    local i
    for i in $(seq 1 50); do
      kill -0 "$pid" 2> /dev/null || break
      sleep 0.05
    done
  fi
  unset PACED_SINK_DIR
}
