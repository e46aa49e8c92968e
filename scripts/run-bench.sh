#!/usr/bin/env bash
# Runs every benchmark the build made and prints one table at the end:
#   - bench_* executables (Google Benchmark; the rasterizer alone),
#   - the whole game on the 2000-sprite scene (bench/sprites), headless and in a
#     window under Xvfb,
#   - start-up to the first presented frame and peak memory / idle CPU of the
#     demo menu in a window.
# BENCH_SECONDS (default 4) is the measured time of each game run. LOVE_SCENE, a
# folder with the peer engine's scene, runs it beside ours when `love` is present.
set -euo pipefail
build=$(cd "${1:-build}" && pwd)
seconds=${BENCH_SECONDS:-4}
export SDL_AUDIODRIVER=dummy ALSOFT_DRIVERS=null SDL_RENDER_VSYNC=0 BENCH_SECONDS=$seconds
rows=()
row() { rows+=("$(printf '%-58s %12s' "$1" "$2")"); }

found=0
for exe in "$build"/bench/bench_*; do
  [ -x "$exe" ] && [ -f "$exe" ] || continue
  found=1
  echo "== $(basename "$exe")"
  out=$("$exe" 2>&1) || true
  echo "$out"
  while read -r name fps; do row "$(basename "$exe") $name" "$fps fps"; done < <(
    echo "$out" | awk '/fps=/ { n = $1; sub("/real_time", "", n); f = $NF; sub("fps=", "", f); sub("/s", "", f);
                               printf "%s %.0f\n", n, f }')
done
[ "$found" -eq 1 ] || echo "bench: Google Benchmark is not installed; the rasterizer benchmark was not built" >&2

have_x=0
command -v xvfb-run >/dev/null && have_x=1
xrun() { SDL_VIDEODRIVER=x11 xvfb-run -a -s "-screen 0 1280x1024x24" "$@"; }

sprites="$build/bench/sprites"
here=$(cd "$(dirname "$0")" && pwd)
game_fps() { # the fps figure of one run of the scene; arguments go before the runner
  "$@" bash "$here/bench-game.sh" "$sprites" $((seconds + 30)) | awk '/^sprites fps/ { print $3 }'
}
if [ -x "$sprites/hollowmere" ]; then
  echo "== whole game, 2000 sprites"
  fps=$(game_fps env SDL_VIDEODRIVER=dummy)
  echo "headless: $fps fps"
  row "game: 2000-sprite scene, headless" "${fps:-?} fps"
  if [ "$have_x" -eq 1 ]; then
    fps=$(game_fps xrun env)
    echo "window (Xvfb): $fps fps"
    row "game: 2000-sprite scene, window under Xvfb" "${fps:-?} fps"
    if [ -n "${LOVE_SCENE:-}" ] && command -v love >/dev/null; then
      lfps=$(cd "$LOVE_SCENE" && xrun love . 2>/dev/null | awk '/fps/ { print $NF }' || true)
      echo "peer scene (love): $lfps fps"
      row "peer engine: the same scene, window under Xvfb" "${lfps:-?} fps"
      [ -n "$fps" ] && [ -n "$lfps" ] && row "ratio game / peer (window)" "$(awk -v a="$fps" -v b="$lfps" 'BEGIN { printf "%.2f", a / b }')"
    fi
  fi
fi

# Start-up: from the process start to the scene's second update (the first frame
# has been presented), median of three runs; Xvfb is up before the clock starts.
if [ "$have_x" -eq 1 ] && [ -x "$sprites/hollowmere" ]; then
  ms=$(xrun bash "$here/bench-startup.sh" "$sprites" 3 | sort -n | sed -n 2p || true)
  echo "start-up to first frame (window): $ms ms"
  row "game: start-up to first frame, window under Xvfb" "${ms:-?} ms"
fi

# The demo menu for 5 s: peak resident memory and the processor time it used.
menu="$build/game"
if [ -x "$menu/hollowmere" ]; then
  measure_menu() { # label, then the command prefix
    local label=$1 out report
    shift
    report=$(mktemp)
    "$@" sh -c "cd '$menu' && /usr/bin/time -o '$report' -f 'mem %M cpu %U %S %e' timeout -s TERM 5 ./hollowmere >/dev/null 2>&1" || true
    out=$(awk '/^mem/ { printf "%.0f %.2f\n", $2 / 1024, ($4 + $5) / $6 }' "$report")
    rm -f "$report"
    echo "demo menu $label: ${out:-?} (MB, cores)"
    row "demo menu 5 s, $label: peak memory" "${out%% *} MB"
    row "demo menu 5 s, $label: processor use" "${out##* } cores"
  }
  if [ -x /usr/bin/time ]; then
    SDL_VIDEODRIVER=dummy measure_menu headless env
    [ "$have_x" -eq 1 ] && unset SDL_RENDER_VSYNC && measure_menu "window under Xvfb" xrun
  fi
fi

echo
printf '%-58s %12s\n' "measure" "value"
printf '%-58s %12s\n' "-------" "-----"
printf '%s\n' "${rows[@]}"
