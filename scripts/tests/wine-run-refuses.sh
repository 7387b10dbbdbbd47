#!/usr/bin/env bash
# The Wine runner refuses anything that is not a Windows program, with a
# message and a non-zero exit, whatever that program would have returned.
# Usage: wine-run-refuses.sh [WINDOWS-PROGRAM.exe]: with a program, also shows
# that a Windows program still runs.
set -u
runner="$(cd "$(dirname "$0")/.." && pwd)/wine-run.sh"
failures=0

refused() {
  local output status
  output="$("$runner" "$@" 2>&1)"
  status=$?
  if [[ $status -eq 0 || "$output" != *"wine-run.sh:"* ]]; then
    echo "FAIL: wine-run.sh $* exited $status: $output"
    failures=$((failures + 1))
  fi
}

text="$(mktemp)"
trap 'rm -f "$text"' EXIT
printf 'MX not a program\n' > "$text"
refused /bin/true
refused /bin/false
refused "$0"
refused "$text"
refused /no/such/program.exe
refused

if [[ $# -gt 0 ]]; then
  if ! "$runner" "$@" > /dev/null 2>&1; then
    echo "FAIL: wine-run.sh $* did not run the Windows program"
    failures=$((failures + 1))
  fi
fi
echo "wine-run-refuses: $failures failures"
[[ $failures -eq 0 ]]
