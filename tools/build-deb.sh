#!/usr/bin/env bash
# Makes the Debian package: a Release build in its own folder (build-deb/, or
# the folder given), then cpack. Prints the package's path.
# Usage: tools/build-deb.sh [build-folder]
set -euo pipefail
cd "$(dirname "$0")/.."
tools/install-deps.sh deb
dir=${1:-build-deb}
# The files' and folders' permissions go into the package as they are on disk.
umask 022
# The time that goes into the package's files, unless given: the changelog's,
# as dpkg-buildpackage takes it, so that the same sources give the same package.
SOURCE_DATE_EPOCH=${SOURCE_DATE_EPOCH:-$(dpkg-parsechangelog -l packaging/changelog -STimestamp)}
export SOURCE_DATE_EPOCH
# The flags a Debian package is built with: hardening and the like.
export DEB_BUILD_MAINT_OPTIONS=hardening=+all
CXXFLAGS=$(dpkg-buildflags --get CXXFLAGS) CPPFLAGS=$(dpkg-buildflags --get CPPFLAGS)
export CXXFLAGS="$CXXFLAGS $CPPFLAGS" LDFLAGS=$(dpkg-buildflags --get LDFLAGS)
cmake -S . -B "$dir" -DCMAKE_BUILD_TYPE=Release -DFIVE_TESTS=OFF -DFIVE_BENCH=OFF >/dev/null
cmake --build "$dir" -j"$(nproc)" >/dev/null
rm -f "$dir"/fiveinarow_*.deb
(cd "$dir" && cpack -G DEB >/dev/null)
ls "$dir"/fiveinarow_*.deb
