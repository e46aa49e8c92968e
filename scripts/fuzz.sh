#!/usr/bin/env bash
# Builds the libFuzzer harnesses of fuzz/ with clang and runs each one for
# FUZZ_SECONDS (default 60) on a copy of its committed corpus, then prints one
# table: runs, coverage, findings. Exits 1 when any harness found something
# (a crash, a hang, running out of memory, a sanitizer report); the inputs are
# kept under $FUZZ_OUT (default build-fuzz/findings) to be added to the corpus.
# FUZZ_ONLY="png xml" runs only those harnesses.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${FUZZ_SECONDS:-60}
build=${FUZZ_BUILD:-build-fuzz}
out=${FUZZ_OUT:-$build/findings}
jobs=${JOBS:-$(nproc)}
command -v clang++ >/dev/null || { echo "fuzz: clang++ is missing (scripts/setup.sh installs it)" >&2; exit 1; }

launcher=()
command -v ccache >/dev/null && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache)
CC=clang CXX=clang++ cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DFUZZ=ON "${launcher[@]}" >/dev/null
cmake --build "$build" -j "$jobs" --target fuzzers

rm -rf "$out"
mkdir -p "$out"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

harnesses=${FUZZ_ONLY:-$(cd fuzz/corpus && ls)}
failed=0
rows=()
for name in $harnesses; do
  exe="$build/fuzz/fuzz_$name"
  [ -x "$exe" ] || { echo "fuzz: no harness $name" >&2; failed=1; continue; }
  corpus="$work/$name"
  mkdir -p "$corpus" "$out/$name"
  cp fuzz/corpus/"$name"/* "$corpus"/ 2>/dev/null || true
  log="$out/$name.log"
  status=0
  # Leaks of one input are findings too; a hang is an input slower than 10 s.
  ASAN_OPTIONS=detect_leaks=1:allocator_may_return_null=1 UBSAN_OPTIONS=print_stacktrace=1 \
    LSAN_OPTIONS=suppressions=$PWD/fuzz/lsan.supp \
    "$exe" "$corpus" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2560 -malloc_limit_mb=2560 \
    -print_final_stats=1 -artifact_prefix="$out/$name/" >"$log" 2>&1 || status=$?
  runs=$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$log" | grep -o '[0-9]*$' | tail -1)
  cov=$(grep -o 'cov: [0-9]*' "$log" | tail -1 | grep -o '[0-9]*$')
  findings=$(find "$out/$name" -type f | wc -l)
  if [ "$status" -ne 0 ] || [ "$findings" -ne 0 ]; then
    failed=1
    [ "$findings" -eq 0 ] && findings="exit $status"
  fi
  rows+=("$(printf '%-16s %12s %8s %10s' "$name" "${runs:-?}" "${cov:-?}" "$findings")")
done

printf '%-16s %12s %8s %10s\n' harness runs coverage findings
printf '%s\n' "${rows[@]}"
if [ "$failed" -ne 0 ]; then
  echo "fuzz: findings kept in $out (logs beside them)" >&2
  exit 1
fi
