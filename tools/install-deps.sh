#!/usr/bin/env bash
# Installs the Debian packages a command needs, and nothing when all are there.
# Usage: tools/install-deps.sh play|test
set -euo pipefail
play=(cmake make g++ pkg-config libsdl2-dev libx11-dev)
test=("${play[@]}" clang libclang-rt-14-dev libgtest-dev libgmock-dev libbenchmark-dev
      xvfb xdotool x11-utils libxtst-dev valgrind)
case "${1:-}" in
  play) wanted=("${play[@]}") ;;
  test) wanted=("${test[@]}") ;;
  *) echo "usage: $0 play|test" >&2; exit 2 ;;
esac
missing=()
for p in "${wanted[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0
echo "Installing: ${missing[*]}" >&2
sudo=()
[ "$(id -u)" -eq 0 ] || sudo=(sudo)
export DEBIAN_FRONTEND=noninteractive
"${sudo[@]}" apt-get update -qq >/dev/null
"${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
