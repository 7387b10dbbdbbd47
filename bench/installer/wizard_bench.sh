#!/usr/bin/env bash
# The wizard's cost over the engine, run by hand on the 1 GiB bench pack:
#   - the scripted VeltoInstaller.app (real windows under Xvfb, its 0.02 s timer,
#     every page) against the headless engine on the same pack: engine/app time,
#     goal >= 0.95; both end with the same file-system flush;
#   - the longest gap between two timer ticks during the app's run, goal < 100 ms;
#   - Cancel (Yes to the quit question) to the abort page, goal < 0.5 s.
#   bench/installer/wizard_bench.sh [BUILD_DIR] [WORK_FOLDER] [ROUNDS]
set -euo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
build="${1:-$root/build/mac}"
work="${2:-/tmp/installer-wizard-bench}"
rounds="${3:-3}"
bench="$build/bench/installer/installer_bench"
xvfb=""
cleanup() {
  [[ -n "$xvfb" ]] && kill "$xvfb" 2> /dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

rm -rf "$work"
mkdir -p "$work"
"$bench" --make-pack "$work"
mkdir -p "$work/pack/Installer"
cp -a "$build/VeltoInstaller.app" "$work/pack/Installer/"
export HOME="$work/home"
# The main program counts as installed: both sides install the pack only.
mkdir -p "$HOME/Music/teskano/Korvid" "$HOME/Desktop"

n=140
while [[ -e "/tmp/.X$n-lock" || -e "/tmp/.X11-unix/X$n" ]]; do n=$((n + 1)); done
Xvfb ":$n" -screen 0 1024x768x24 -nolisten tcp > /dev/null 2>&1 &
xvfb=$!
export DISPLAY=":$n"
for _ in $(seq 1 100); do [[ -e "/tmp/.X11-unix/X$n" ]] && break; sleep 0.05; done

to_install='click next
click next
click radioGroup 0
click next
click next
type dirEdit1 ${WORK}/out/app
click next'
printf '%s\nrun\nclick next\n' "$to_install" > "$work/install.script"
printf '%s\nsleep 1500\nanswer yes\nclose\nclick next\n' "$to_install" > "$work/cancel.script"

run_app() { # script stats
  "$work/pack/Installer/VeltoInstaller.app/VeltoInstaller" -GSX11HandlesWindowDecorations NO --script "$1" \
    --transcript "$work/transcript" --stats "$2" --var "WORK=$work" > /dev/null 2>&1 \
    || { cat "$work/transcript"; echo "the app failed" >&2; exit 1; }
}
stat_of() { awk -v k="$1" '$1 == k { print $2 }' "$2"; }

engine_best="" app_best="" gap_worst=0
ratios=()
for r in $(seq 1 "$rounds"); do
  rm -rf "$work/out" && mkdir -p "$work/out" && sync -f "$work"
  engine=$("$bench" --install "$work" | awk '{ print $1 }')
  rm -rf "$work/out" && mkdir -p "$work/out" && sync -f "$work"
  run_app "$work/install.script" "$work/stats"
  app=$(stat_of install_seconds "$work/stats")
  gap=$(stat_of longest_tick_gap_ms "$work/stats")
  echo "round $r: engine ${engine} s, app ${app} s, engine/app $(awk -v e="$engine" -v a="$app" 'BEGIN { printf "%.3f", e / a }'), longest tick gap ${gap} ms"
  ratios+=("$(awk -v e="$engine" -v a="$app" 'BEGIN { print e / a }')")
  engine_best=$(awk -v a="$engine" -v b="${engine_best:-$engine}" 'BEGIN { print (a < b ? a : b) }')
  app_best=$(awk -v a="$app" -v b="${app_best:-$app}" 'BEGIN { print (a < b ? a : b) }')
  gap_worst=$(awk -v a="$gap" -v b="$gap_worst" 'BEGIN { print (a > b ? a : b) }')
done
rm -rf "$work/out" && mkdir -p "$work/out" && sync -f "$work"
run_app "$work/cancel.script" "$work/stats"
stop=$(stat_of stop_to_abort_ms "$work/stats")

# Side by side in each round, so the median of the rounds' ratios is the figure; the bests are shown beside it.
median=$(printf '%s\n' "${ratios[@]}" | sort -g | awk '{ v[NR] = $1 } END { print (NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2) }')
awk -v m="$median" -v e="$engine_best" -v a="$app_best" 'BEGIN { printf "scripted app against the headless engine: engine/app %.3f, median of the rounds (goal >= 0.95; best times: engine %.3f s, app %.3f s)\n", m, e, a }'
echo "longest gap between timer ticks during the runs: ${gap_worst} ms (goal < 100 ms)"
echo "Cancel to the abort page: ${stop} ms (goal < 500 ms)"
