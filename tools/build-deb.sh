#!/usr/bin/env bash
# Makes the Debian package: a Release build in its own folder (build-deb/, or
# the folder given), then cpack. Prints the package's path. A folder given
# must be new, empty or a build folder of these sources: any other is refused
# with status 2 and left as it is, as the build writes into it and replaces
# the packages there.
# Usage: tools/build-deb.sh [build-folder]
set -euo pipefail
case ${1:-} in -h | --help) echo "usage: $0 [build-folder]"; exit 0 ;; esac
root=$(cd "$(dirname "$0")/.." && pwd -P)
# A folder on the command line is the caller's: relative to where they are.
dir=$(realpath -m -- "${1:-$root/build-deb}")
if [ -e "$dir" ] && { [ ! -d "$dir" ] || [ -n "$(ls -A -- "$dir")" ]; } &&
   ! grep -qxF "CMAKE_HOME_DIRECTORY:INTERNAL=$root" "$dir/CMakeCache.txt" 2>/dev/null; then
  echo "$0: will not build in ${1:-$dir}: it holds files, and no build of these sources" >&2
  exit 2
fi
cd "$root"
tools/install-deps.sh deb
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
