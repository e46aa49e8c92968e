#!/usr/bin/env bash
# Starts the game from the laid-out game folder. Without a display it runs
# headless on SDL's dummy drivers for RUN_SECONDS (default 10) and then asks the
# game to quit, which takes the same exit path as closing its window.
set -euo pipefail
build=${1:-build}
game="$build/game/hollowmere"
[ -x "$game" ] || game="$build/game/platform-demo"
if [ -z "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ] && [ -z "${SDL_VIDEODRIVER:-}" ]; then
  seconds=${RUN_SECONDS:-10}
  echo "run: no display found; running headless (SDL_VIDEODRIVER=dummy) for ${seconds} s" >&2
  export SDL_VIDEODRIVER=dummy
  : "${SDL_AUDIODRIVER:=dummy}"; export SDL_AUDIODRIVER
  status=0
  timeout --signal=TERM --kill-after=10 "$seconds" "$game" || status=$?
  # 124: the time ran out and the game quit on request.
  [ "$status" -eq 124 ] && status=0
  exit "$status"
fi
exec "$game"
