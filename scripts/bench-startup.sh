#!/usr/bin/env bash
# Milliseconds from starting the game in folder $1 to its "first-frame" line, once
# per run ($2 runs, default 3), one figure a line.
set -uo pipefail
for ((i = 0; i < ${2:-3}; i++)); do
  start=$EPOCHREALTIME
  while IFS= read -r line; do
    [ "$line" = first-frame ] && awk -v a="$start" -v b="$EPOCHREALTIME" 'BEGIN { printf "%.0f\n", (b - a) * 1000 }'
  done < <(cd "$1" && timeout 3 ./hollowmere 2>/dev/null)
done
