#!/usr/bin/env bash
# Sound list benchmark under Wine: repaints with 1 000 to 200 000 items with
# and without waveforms, wheel steps, SetItems with its sort, GDI objects
# over 10 000 paints, and a 3-minute file's waveform with and without
# repaints every 100 ms. Each figure is printed beside its goal.
# Usage: bench/ui/list.sh (after scripts/build.sh win64 list_bench)
set -euo pipefail
ROOT="$(cd "$(dirname "$0")/../.." && pwd)"
build="${KORVID_BUILD:-$ROOT/build}/win64"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
sox -n -r 44100 -b 16 -c 2 "$work/long.wav" synth 180 pinknoise gain -12
winpath() { local p="Z:$1"; echo "${p//\//\\}"; }
"$ROOT/scripts/wine-run.sh" "$build/bench/ui/list_bench.exe" "$(winpath "$work/long.wav")" | tr -d '\r'
