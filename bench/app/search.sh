#!/usr/bin/env bash
# Search benchmark under Wine: queries of one word, five words, alternatives,
# an exclusion and no match over 10 000, 50 000 and 200 000 items, matched,
# sorted and shown in the list. Each figure is printed beside its goal.
# Usage: bench/app/search.sh (after scripts/build.sh win64 search_bench)
set -euo pipefail
ROOT="$(cd "$(dirname "$0")/../.." && pwd)"
build="${KORVID_BUILD:-$ROOT/build}/win64"
"$ROOT/scripts/wine-run.sh" "$build/bench/app/search_bench.exe" | tr -d '\r'
