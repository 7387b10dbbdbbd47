#!/usr/bin/env bash
# Main window strips benchmark under Wine: the player strip's waveform
# drawing, the top and bottom views repainted at 20 Hz during playback, the
# bookmark bar's paint with 50 items (10 icon files missing) and the GDI
# objects over 10 000 paints. Each figure is printed beside its goal.
# Usage: bench/ui/strips.sh (after scripts/build.sh win64 strips_bench)
set -euo pipefail
ROOT="$(cd "$(dirname "$0")/../.." && pwd)"
build="${KORVID_BUILD:-$ROOT/build}/win64"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
# Forty 32 x 32 icon files of different colours for the bar's folders.
python3 - "$work" <<'PY'
import struct, sys
for k in range(40):
    pixels = bytes((k * 6, 80 + k * 4, 200 - k * 5, 255)) * (32 * 32)
    image = struct.pack('<IiiHHIIiiII', 40, 32, 64, 1, 32, 0, 0, 0, 0, 0, 0) + pixels + bytes(32 * 4)
    header = struct.pack('<HHH', 0, 1, 1) + struct.pack('<BBBBHHII', 32, 32, 0, 0, 1, 32, len(image), 22)
    with open('%s/icon%d.ico' % (sys.argv[1], k), 'wb') as f:
        f.write(header + image)
PY
winpath() { local p="Z:$1"; echo "${p//\//\\}"; }
"$ROOT/scripts/wine-run.sh" "$build/bench/ui/strips_bench.exe" "$(winpath "$work")" | tr -d '\r'
