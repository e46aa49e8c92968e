#!/usr/bin/env bash
# Starts the game from the laid-out game folder. Without a display it runs
# headless on SDL's dummy drivers rather than failing to open a window.
set -euo pipefail
build=${1:-build}
game="$build/game/hollowmere"
if [ ! -x "$game" ]; then
  game="$build/game/platform-demo"
fi
if [ -z "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ] && [ -z "${SDL_VIDEODRIVER:-}" ]; then
  echo "run: no display found; running headless (SDL_VIDEODRIVER=dummy)" >&2
  export SDL_VIDEODRIVER=dummy
  : "${SDL_AUDIODRIVER:=dummy}"; export SDL_AUDIODRIVER
fi
exec "$game"
