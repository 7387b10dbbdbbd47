#!/usr/bin/env bash
# Start-up benchmark under Wine and Xvfb.
#   bench/app/startup.sh [ROUNDS]  Korvid's start to its painted frame (empty library, from a fresh folder)
#                                  beside a minimal Win32 window program, its exit after command 40021, and
#                                  the idle tick of each hidden-window timer.
#   bench/app/startup.sh ITEMS     the real program with a generated library of ITEMS sounds (ITEMS >= 100)
#                                  in 100 and in 2 000 folders, and of 200 000 sounds in 2 000 folders: time
#                                  to the content shown (median of 3 starts) and peak working set, each
#                                  beside its goal; then the settings file's load and save and the
#                                  conversion of a 50 000-row previous-version database.
# Build first: scripts/build.sh win64 Korvid KorvidUpdater startup_bench load_bench frame_bench minimal_window timer_tick_bench
set -euo pipefail
ROOT="$(cd "$(dirname "$0")/../.." && pwd)"
source "$ROOT/scripts/wine-env.sh"
build="$KORVID_BUILD/win64"
# The banner's adverts come from a local store that has none (it answers
# every request with 404 at once and stops by itself): the benchmark never
# reaches the real store, and no download is left running at an exit.
store_port="$(mktemp)"
python3 - "$store_port" <<'PY' &
import http.server, socketserver, sys, threading
class Empty(http.server.BaseHTTPRequestHandler):
    def do_GET(self):
        self.send_response(404)
        self.send_header("Content-Length", "0")
        self.end_headers()
    def log_message(self, *args):
        pass
server = socketserver.ThreadingTCPServer(("127.0.0.1", 0), Empty)
with open(sys.argv[1], "w") as out:
    out.write(str(server.server_address[1]))
threading.Timer(1800, server.shutdown).start()
server.serve_forever()
PY
store_pid=$!
trap 'rm -rf "${work:-}" "$store_port"; kill "$store_pid" 2> /dev/null || true' EXIT
for _ in $(seq 1 100); do [[ -s "$store_port" ]] && break; sleep 0.05; done
export KORVID_TEST=1 KORVID_STORE_SERVER="http://127.0.0.1:$(cat "$store_port")"
arg="${1:-5}"
winpath() { local p="Z:$1"; echo "${p//\//\\}"; }
# Inside Wine's own desktop, as on a desktop with a window manager: on the
# bare test display Wine waits 2 s for a window manager at every hide of a
# top-level window (the load's please-wait panel, the shutdown), which would
# hide the program's own time.
wine_env_up
if ((arg >= 100)); then
  exe="$(winpath "$build/app/Korvid.exe")"
  # Goals: up to 50 000 sounds shown within 1 s, 200 000 within 3 s; peak
  # working set no higher than before the work on large libraries (measured
  # here then: 50 000 sounds 100.8 MB in 100 folders, 102.4 MB in 2 000;
  # 200 000 sounds 212.9 MB).
  goal_seconds() { if (($1 <= 50000)); then echo 1.0; else echo 3.0; fi; }
  goal_mb() {
    if (($1 > 50000)); then echo 213
    elif (($2 <= 100)); then echo 101
    else echo 103; fi
  }
  run_start() {
    "$WINE" explorer /desktop=startup-bench,1280x1024 "$build/bench/app/startup_bench.exe" "$exe" "$1" "$2" \
      "$(goal_seconds "$1")" "$(goal_mb "$1" "$2")" | tr -d '\r'
  }
  for folders in 100 2000; do run_start "$arg" "$folders"; done
  ((arg == 200000)) || run_start 200000 2000
  wine_env_down
  "$ROOT/scripts/wine-run.sh" "$build/bench/app/load_bench.exe" | tr -d '\r'
  exit 0
fi
mkdir -p "$KORVID_BUILD/wine"
work="$(mktemp -d "$KORVID_BUILD/wine/startup-bench.XXXXXX")"
cp "$build/app/Korvid.exe" "$build/tools/kdrive/KorvidUpdater.exe" "$work/"
cp "$build/bench/app/minimal_window.exe" "$work/"
"$WINE" explorer /desktop=startup-bench,1280x1024 "$build/bench/app/frame_bench.exe" "$(winpath "$work/Korvid.exe")" \
  "$(winpath "$work/minimal_window.exe")" "$arg" | tr -d '\r'
wine_env_down
"$ROOT/scripts/wine-run.sh" "$build/bench/app/timer_tick_bench.exe" | tr -d '\r'
