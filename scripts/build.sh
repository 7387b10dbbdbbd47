#!/usr/bin/env bash
# Configures and builds one tree: win64 (runs tests), win32 (compile only) or mac.
# Usage: scripts/build.sh TREE [ninja targets...]
# The trees live under $KORVID_BUILD (default: build/), so that several
# builds (and their Wine prefixes) can live side by side.
set -euo pipefail
ROOT="$(cd "$(dirname "$0")/.." && pwd)"
tree="$1"; shift
dir="${KORVID_BUILD:-$ROOT/build}/$tree"
case "$tree" in
  win64) args=(-DCMAKE_TOOLCHAIN_FILE="$ROOT/cmake/toolchain-mingw-x86_64.cmake") ;;
  win32) args=(-DCMAKE_TOOLCHAIN_FILE="$ROOT/cmake/toolchain-mingw-i686.cmake" -DKORVID_RUN_TESTS=OFF) ;;
  mac)   args=(-DCMAKE_C_COMPILER=/usr/bin/gcc -DCMAKE_CXX_COMPILER=/usr/bin/g++ -DCMAKE_OBJCXX_COMPILER=/usr/bin/g++) ;;
  *) echo "build.sh: unknown tree $tree" >&2; exit 2 ;;
esac
if [[ ! -f "$dir/build.ninja" ]]; then
  cmake -S "$ROOT" -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "${args[@]}" > /dev/null
fi
# The i686 tree is there to show that the product compiles at both pointer
# sizes: by default it builds the programs (and every library they are made of), not
# the test programs and benchmarks a second time.
targets=("$@")
if [[ "$tree" == win32 && ${#targets[@]} -eq 0 ]]; then
  targets=(Korvid play scan)
fi
cmake --build "$dir" ${targets[0]:+--target "${targets[@]}"}
