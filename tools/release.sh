#!/usr/bin/env bash
# Makes a release into dist/ (or the folder given), installing what it needs:
#   fiveinarow-VERSION-windows-x64-setup.exe  the Windows installer (NSIS)
#   fiveinarow-VERSION-windows-x64.zip        the portable Windows program
#   fiveinarow_VERSION-1_amd64.deb            the Debian package (tools/build-deb.sh)
#   fiveinarow-VERSION-web.zip                the web site (tools/build-web.sh), when there is one
#   fiveinarow-VERSION.tar.gz                 the sources of the last commit (git archive)
#   SHA256SUMS
# The version is the CMake project's. Every file is the same byte for byte
# whenever and wherever the release is made from the same commit: all times
# are the last commit's, and the builds map their folders out. The builds go
# to build-release/, apart from the ones that the tests configure.
# Usage: tools/release.sh [folder]
set -euo pipefail
cd "$(dirname "$0")/.."
tools/install-deps.sh release
dist=$(realpath -m "${1:-dist}")
work=$PWD/build-release
SOURCE_DATE_EPOCH=$(git log -1 --format=%ct)
[ -z "$(git status --porcelain)" ] ||
  echo "warning: the sources differ from the last commit; this release is not the commit's" >&2
# What archives and tools take from the machine: the time zone (zip's times
# are local ones), the locale (sort order), the umask (modes).
export SOURCE_DATE_EPOCH TZ=UTC LC_ALL=C
umask 022

echo "== Windows program" >&2
cmake -S . -B "$work/windows" --no-warn-unused-cli -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake \
  -DCMAKE_BUILD_TYPE=Release -DFIVE_TESTS=OFF -DFIVE_BENCH=OFF >/dev/null
cmake --build "$work/windows" -j"$(nproc)" --target fiveinarow >/dev/null
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$work/windows/CMakeCache.txt")
[ -n "$version" ] || { echo "no project version in $work/windows/CMakeCache.txt" >&2; exit 1; }
name=fiveinarow-$version

echo "== Debian package" >&2
deb=$(tools/build-deb.sh "$work/deb")

rm -rf "$dist" "$work/stage"
mkdir -p "$dist" "$work/stage"

# Gives every file and folder under $1 the commit's time.
commit_time() { find "$1" -exec touch --no-dereference --date="@$SOURCE_DATE_EPOCH" {} +; }
# Zips folder $2 (inside $1) as $3: its files in sorted order, with the
# commit's time, fixed modes and no owners or Unix times (-X).
zip_folder() {
  local base=$1 folder=$2 zipfile=$3
  commit_time "$base/$folder"
  find "$base/$folder" -type d -exec chmod 755 {} + -o -type f -exec chmod 644 {} +
  rm -f "$zipfile"
  (cd "$base" && find "$folder" -type f | sort | zip -q -X -D -9 "$zipfile" -@)
}

echo "== Windows installer and portable zip" >&2
portable=$work/stage/$name-windows-x64
mkdir -p "$portable"
cp "$work/windows/fiveinarow.exe" "$portable/"
# Windows' text files end their lines with CR LF.
sed "s/@VERSION@/$version/; s/\$/\r/" packaging/windows/README.txt >"$portable/README.txt"
sed 's/$/\r/' LICENSE >"$portable/LICENSE.txt"
zip_folder "$work/stage" "$name-windows-x64" "$dist/$name-windows-x64.zip"
# makensis keeps each file's time to give it on install: the commit's (zip_folder).
makensis -V2 -DVERSION="$version" -DFILES="$portable" -DICON="$work/windows/fiveinarow.ico" \
  -DOUTFILE="$dist/$name-windows-x64-setup.exe" packaging/windows/fiveinarow.nsi >/dev/null

cp "$deb" "$dist/"

if [ -x tools/build-web.sh ]; then
  echo "== web site" >&2
  tools/build-web.sh >/dev/null
  rm -rf "$work/stage/$name-web"
  cp -r build-web/site "$work/stage/$name-web"
  zip_folder "$work/stage" "$name-web" "$dist/$name-web.zip"
else
  echo "no tools/build-web.sh: no web site in this release" >&2
fi

echo "== sources" >&2
# git archive gives the commit's time and fixed modes; gzip -n leaves out the
# name and time that gzip would add.
git archive --format=tar --prefix="$name/" HEAD | gzip -n -9 >"$dist/$name.tar.gz"

(cd "$dist" && sha256sum -- * >"$work/SHA256SUMS") && mv "$work/SHA256SUMS" "$dist/"
ls "$dist"/*
