#!/usr/bin/env bash
# Makes docs/screenshot.png again: a game in the middle of play, taken from
# the real window in a private Xvfb.
set -euo pipefail
cd "$(dirname "$0")/.."
tools/install-deps.sh play
for tool in Xvfb xdotool import; do
  command -v "$tool" >/dev/null || { echo "needs $tool (xvfb, xdotool, imagemagick)" >&2; exit 1; }
done
cmake -S . -B build -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build --target fiveinarow -j"$(nproc)" >/dev/null

numberFile=$(mktemp)
Xvfb -displayfd 3 -screen 0 800x600x24 -nolisten tcp 3>"$numberFile" 2>/dev/null &
xvfb=$!
game=
trap '[ -n "$game" ] && kill $game && wait $game; kill $xvfb; rm -f "$numberFile"' EXIT
until [ -s "$numberFile" ]; do sleep 0.05; done
export DISPLAY=":$(head -n 1 "$numberFile")"
build/fiveinarow >/dev/null &
game=$!
window=$(xdotool search --sync --name '^Graph window application$' | head -n 1)
sleep 0.5
# A few crosses around the centre; the computer answers each with an ellipse.
for cell in "7 8" "8 9" "9 11" "11 9" "12 12" "6 8" "10 13" "13 7"; do
  set -- $cell
  xdotool mousemove --window "$window" $(( ($1 - 1) * 32 + 16 )) $(( ($2 - 1) * 24 + 12 ))
  xdotool mousedown 1; sleep 0.05; xdotool mouseup 1; sleep 0.1
done
mkdir -p docs
import -window "$window" docs/screenshot.png
echo "wrote docs/screenshot.png" >&2
