#!/usr/bin/env bash
# File mover benchmark under Wine and Xvfb: 10 000 small files on one volume
# and across volumes, 500 and 5 000 replacements under Yes to All, one 1 GiB
# file across volumes against a plain copy. Needs about 2 GiB free on the
# build's disk and in /dev/shm.
# Usage: bench/ui/mover.sh (after scripts/build.sh win64 mover_bench)
set -euo pipefail
ROOT="$(cd "$(dirname "$0")/../.." && pwd)"
source "$ROOT/scripts/wine-env.sh"
"$ROOT/scripts/wine-run.sh" "$KORVID_BUILD/win64/bench/ui/mover_bench.exe" | tr -d '\r'
