#!/usr/bin/env bash
# Runs the game in folder $1 until it prints its "sprites fps" line (at most $2
# seconds, default 60), then asks it to quit as closing its window would, and
# prints what it printed.
set -uo pipefail
cd "$1" || exit 1
coproc GAME { exec timeout "${2:-60}" ./hollowmere 2>/dev/null; }
pid=$GAME_PID
while IFS= read -r line <&"${GAME[0]}"; do
  echo "$line"
  case $line in "sprites fps"*) kill -TERM "$pid" 2>/dev/null; break ;; esac
done
wait "$pid" 2>/dev/null
exit 0
