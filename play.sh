#!/usr/bin/env bash
# Builds the game and plays one round.
set -euo pipefail
cd "$(dirname "$0")"
tools/install-deps.sh play
cmake -S . -B build -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build --target fiveinarow -j"$(nproc)" >/dev/null
exec build/fiveinarow
