#!/usr/bin/env bash
# Builds the game as a web site with Debian's emscripten, installing what is
# missing first, and prints the site's folder: build-web/site (index.html, the
# program as .js and .wasm, icons, manifest, service worker). Options are
# passed on to CMake. Serve it with, for example:
#   python3 -m http.server -b 127.0.0.1 -d build-web/site 8000
set -euo pipefail
cd "$(dirname "$0")/.."
tools/install-deps.sh web
dir=${FIVE_WEB_BUILD_DIR:-build-web}
# Debian's emscripten finds its JavaScript parser (acorn) among Debian's
# node modules when it optimises.
export NODE_PATH=/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}
cmake -S . -B "$dir" --no-warn-unused-cli \
  -DCMAKE_TOOLCHAIN_FILE=/usr/share/emscripten/cmake/Modules/Platform/Emscripten.cmake \
  -DCMAKE_BUILD_TYPE=MinSizeRel "$@" >/dev/null
cmake --build "$dir" -j"${FIVE_JOBS:-2}" >/dev/null
echo "$dir/site"
