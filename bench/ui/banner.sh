#!/usr/bin/env bash
# Banner strip benchmark under Wine and Xvfb: the longest user-interface step
# while 20 pictures of 200 KB are collected, and the time destroying the view
# takes during a download from a trickling and from a silent local server.
# Usage: bench/ui/banner.sh (after scripts/build.sh win64 banner_bench)
set -euo pipefail
ROOT="$(cd "$(dirname "$0")/../.." && pwd)"
source "$ROOT/scripts/wine-env.sh"
"$ROOT/scripts/wine-run.sh" "$KORVID_BUILD/win64/bench/ui/banner_bench.exe" | tr -d '\r'
