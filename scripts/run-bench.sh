#!/usr/bin/env bash
# Runs every benchmark executable the build made (bench/), one after the other.
set -euo pipefail
build=${1:-build}
found=0
for exe in "$build"/bench/bench_*; do
  [ -x "$exe" ] || continue
  found=1
  echo "== $(basename "$exe")"
  "$exe"
done
[ "$found" -eq 1 ] || { echo "bench: no benchmark was built (is Google Benchmark installed?)" >&2; exit 1; }
