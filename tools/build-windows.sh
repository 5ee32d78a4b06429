#!/usr/bin/env bash
# Cross-builds build-windows/fiveinarow.exe for 64-bit Windows (Release, one
# self-contained console program), installing what is missing first. Options
# are passed on to CMake, for example -DFIVE_TESTS=ON -DFIVE_WERROR=ON; the
# tests then run under Wine with: ctest --test-dir build-windows
set -euo pipefail
cd "$(dirname "$0")/.."
tools/install-deps.sh windows
# The toolchain file counts only when the build tree is first made.
cmake -S . -B build-windows --no-warn-unused-cli -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake \
  -DCMAKE_BUILD_TYPE=Release "$@" >/dev/null
cmake --build build-windows -j"$(nproc)" >/dev/null
echo build-windows/fiveinarow.exe
