#!/usr/bin/env bash
# Installs the Debian packages the build, the game and the tests need.
# Runs apt-get as root, through sudo otherwise; says so clearly when neither works.
set -euo pipefail
pkgs=(g++ cmake pkg-config make dpkg-dev ccache
      liblua5.1-0-dev libtinyxml-dev libboost-dev libtheora-dev libogg-dev
      libsdl2-dev libstb-dev libpng-dev libjpeg-dev libsquish-dev libsndfile1-dev libminizip-dev zlib1g-dev
      libfreetype-dev fonts-dejavu-core libx11-dev
      googletest libgtest-dev libgmock-dev libbenchmark-dev xvfb xauth
      clang libclang-rt-14-dev)
missing=()
for p in "${pkgs[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0
echo "setup: installing ${missing[*]}"
if [ "$(id -u)" -eq 0 ]; then
  sudo=()
elif command -v sudo >/dev/null 2>&1 && sudo -n true 2>/dev/null; then
  sudo=(sudo -n)
else
  echo "setup: these packages are missing and neither root nor sudo is available: ${missing[*]}" >&2
  echo "setup: install them with: sudo apt-get install ${missing[*]}" >&2
  exit 1
fi
export DEBIAN_FRONTEND=noninteractive
"${sudo[@]}" apt-get update -q
"${sudo[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}"
