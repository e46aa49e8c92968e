#!/usr/bin/env bash
# Formats the project's C++ sources (src, tests, bench, fuzz, tools) with
# .clang-format, in place. With --check it changes nothing, lists the files
# that differ and exits 1 when there is one (.ci/run runs it so).
# The style is clang-format 14's, the one scripts/setup.sh installs; another
# version may format some lines differently, so it warns.
set -euo pipefail
cd "$(dirname "$0")/.."
check=0
case "${1:-}" in
  --check) check=1 ;;
  "") ;;
  *) echo "usage: scripts/format.sh [--check]" >&2; exit 2 ;;
esac
if ! command -v clang-format >/dev/null 2>&1; then
  echo "format: clang-format is missing (make setup installs it)" >&2
  exit 1
fi
version=$(clang-format --version | sed -n 's/.*version \([0-9][0-9]*\).*/\1/p')
[ "$version" = 14 ] || echo "format: clang-format $version, not 14: some lines may come out differently" >&2

mapfile -d '' files < <(git ls-files -z --cached --others --exclude-standard -- \
  'src/*.cpp' 'src/*.h' 'tests/*.cpp' 'tests/*.h' 'bench/*.cpp' 'bench/*.h' \
  'fuzz/*.cpp' 'fuzz/*.h' 'tools/*.cpp' 'tools/*.h')
[ ${#files[@]} -gt 0 ] || exit 0

if [ $check -eq 0 ]; then
  # Twice: clang-format 14 settles a few braced lists with trailing comments
  # only on the second pass.
  for pass in 1 2; do
    printf '%s\0' "${files[@]}" | xargs -0 -n 20 -P 4 clang-format -i --style=file
  done
  echo "format: ${#files[@]} files formatted"
  exit 0
fi

differ=$(printf '%s\0' "${files[@]}" |
  xargs -0 -n 1 -P 4 sh -c 'clang-format --style=file "$1" | cmp -s - "$1" || echo "$1"' sh | sort)
if [ -n "$differ" ]; then
  echo "format: these files differ from .clang-format (scripts/format.sh formats them):" >&2
  echo "$differ" >&2
  exit 1
fi
echo "format: every file follows .clang-format"
