#!/usr/bin/env bash
# Fetches Debian's luabind source package into $1 (unpacked once, then cached).
# Uses a private apt sources list derived from the machine's own Debian stanza
# (Types: deb-src) and private state folders, so /etc/apt stays untouched.
set -euo pipefail
dest=${1:?usage: fetch-luabind.sh DEST}
[ -f "$dest/.unpacked" ] && exit 0
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/lists/partial" "$work/cache/archives/partial" "$work/src"
src=
for f in /etc/apt/sources.list.d/*.sources; do
  [ -f "$f" ] || continue
  # First stanza that serves the main archive (not the security suite).
  src=$(awk -v RS= '/Types:[^\n]*deb/ && !/security/ {print; exit}' "$f")
  [ -n "$src" ] && break
done
if [ -n "$src" ]; then
  printf '%s\n' "$src" | sed -E 's/^Types:.*/Types: deb-src/' > "$work/sources.sources"
  list_opt=(-o "Dir::Etc::SourceList=/dev/null" -o "Dir::Etc::SourceParts=$work/srcparts")
  mkdir -p "$work/srcparts"; mv "$work/sources.sources" "$work/srcparts/debian.sources"
elif [ -f /etc/apt/sources.list ]; then
  grep -E '^deb ' /etc/apt/sources.list | grep -v security | head -1 | sed 's/^deb /deb-src /' > "$work/sources.list"
  list_opt=(-o "Dir::Etc::SourceList=$work/sources.list" -o "Dir::Etc::SourceParts=/dev/null")
else
  echo "fetch-luabind: no Debian apt source found on this machine" >&2; exit 1
fi
opts=("${list_opt[@]}" -o "Dir::State::Lists=$work/lists" -o "Dir::Cache=$work/cache"
      -o "Dir::State::status=/var/lib/dpkg/status" -o "APT::Sandbox::User=root")
apt-get "${opts[@]}" update -qq
( cd "$work/src" && apt-get "${opts[@]}" source --download-only -qq luabind )
dsc=$(ls "$work"/src/luabind_*.dsc | head -1)
rm -rf "$dest"; mkdir -p "$(dirname "$dest")"
dpkg-source --no-check -x "$dsc" "$work/unpacked" >/dev/null
mv "$work/unpacked" "$dest"
touch "$dest/.unpacked"
