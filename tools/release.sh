#!/usr/bin/env bash
# Makes a release into dist/ (or the folder given), installing what it needs:
#   fiveinarow-VERSION-windows-x64-setup.exe  the Windows installer (NSIS)
#   fiveinarow-VERSION-windows-x64.zip        the portable Windows program
#   fiveinarow_VERSION-1_amd64.deb            the Debian package (tools/build-deb.sh)
#   fiveinarow-VERSION-web.zip                the web site (tools/build-web.sh)
#   fiveinarow-VERSION.tar.gz                 the sources of the last commit (git archive)
#   fiveinarow-VERSION.buildinfo              what made them: commit, time, Debian packages
#   SHA256SUMS                                the checksums of all of them
#   SHA256SUMS.asc                            its OpenPGP signature, when a key is given
# The version is the CMake project's. Every file is the same byte for byte
# whenever and wherever the release is made from the same commit with the same
# Debian packages: all times are the last commit's, and the builds map their
# folders out. tools/check-release.sh checks a release so. The builds go to
# build-release/, apart from the web site's (build-web/, as the tests use it).
#
# The folder gets the release's files and nothing else. A folder that holds
# anything but an earlier release (files of a release's names, each named in
# its SHA256SUMS), or a symbolic link, is refused with status 2 and left as it
# is; an earlier release there is replaced.
#
# Signing, when keys are given; no key is copied, and none is printed:
#   SIGN_KEY, SIGN_CERT (files), SIGN_PASS_FILE: Authenticode, for the Windows
#     program and installer (tools/release/pack-windows.sh)
#   GPG_KEY: the OpenPGP key, as gpg names it (its keyring or agent holds it),
#     that signs SHA256SUMS into SHA256SUMS.asc
#
# Usage: tools/release.sh [--sources ARCHIVE] [FOLDER]
#   --sources ARCHIVE: made in sources unpacked from ARCHIVE, a release's
#   fiveinarow-VERSION.tar.gz, which is then this release's sources too
#   (tools/check-release.sh rebuilds a release so).
set -euo pipefail
shopt -s nullglob dotglob
usage() { echo "usage: $0 [--sources ARCHIVE] [FOLDER]" >&2; exit 2; }
sources=
if [ "${1:-}" = --sources ]; then
  [ $# -ge 2 ] || usage
  sources=$(realpath -- "$2")
  shift 2
fi
[ $# -le 1 ] || usage
root=$(cd "$(dirname "$0")/.." && pwd -P)
work=$root/build-release
# A folder on the command line is the caller's: relative to where they are.
given=${1:-$root/dist}
while [[ $given == */ && $given != / ]]; do given=${given%/}; done
dist=$(realpath -m -- "$given")

# Why the release may not go into the folder; nothing when it may.
refusal() {
  local entry name listed
  if [ -L "$given" ]; then echo "it is a symbolic link"; return; fi
  [ -e "$dist" ] || return 0
  [ -d "$dist" ] || { echo "it is not a folder"; return; }
  case $dist/ in "$work"/*) echo "it lies in the release's own build folder"; return ;; esac
  listed=$(sed -n 's/^[0-9a-f]\{64\} [ *]//p' "$dist/SHA256SUMS" 2>/dev/null || true)
  for entry in "$dist"/*; do
    name=${entry##*/}
    if [ -L "$entry" ] || [ ! -f "$entry" ]; then echo "it holds $name, which is not a release's"; return; fi
    case $name in
      SHA256SUMS | SHA256SUMS.asc) continue ;;
      fiveinarow-*-windows-x64-setup.exe | fiveinarow-*-windows-x64.zip | fiveinarow_*_amd64.deb | \
        fiveinarow-*-web.zip | fiveinarow-*.tar.gz | fiveinarow-*.buildinfo) ;;
      *) echo "it holds $name, which is not a release's"; return ;;
    esac
    grep -qxF -- "$name" <<<"$listed" || { echo "it holds $name, which no SHA256SUMS there names"; return; }
  done
}
refuse_unless_ours() {
  local why
  why=$(refusal)
  [ -z "$why" ] || {
    echo "$0: will not write a release into $given: $why. Give a new or empty folder, or one with an earlier release." >&2
    exit 2
  }
}
refuse_unless_ours

# Keys are checked before the builds; their paths are made whole, as this runs in the sources.
if [ -n "${SIGN_KEY:-}${SIGN_CERT:-}" ]; then
  [ -n "${SIGN_KEY:-}" ] && [ -n "${SIGN_CERT:-}" ] || { echo "$0: SIGN_KEY and SIGN_CERT go together" >&2; exit 2; }
  for file in "$SIGN_KEY" "$SIGN_CERT" ${SIGN_PASS_FILE:+"$SIGN_PASS_FILE"}; do
    [ -f "$file" ] && [ -r "$file" ] || { echo "$0: cannot read $file" >&2; exit 2; }
  done
  SIGN_KEY=$(realpath -- "$SIGN_KEY") SIGN_CERT=$(realpath -- "$SIGN_CERT")
  [ -z "${SIGN_PASS_FILE:-}" ] || SIGN_PASS_FILE=$(realpath -- "$SIGN_PASS_FILE")
  export SIGN_KEY SIGN_CERT SIGN_PASS_FILE
fi

cd "$root"
# Debian's tools, and no others that come first on this machine's PATH.
export PATH=/usr/sbin:/usr/bin:/sbin:/bin
tools/install-deps.sh release
if [ -n "${GPG_KEY:-}" ]; then
  gpg --batch --list-secret-keys -- "$GPG_KEY" >/dev/null 2>&1 ||
    { echo "$0: gpg has no secret key $GPG_KEY" >&2; exit 2; }
fi
if [ -n "$sources" ]; then
  # git archive writes the commit into the archive's first header, and gives
  # every entry (the first header too) the commit's time.
  header() { { gzip -dc -- "$sources" 2>/dev/null || true; } | head -c "$1"; }
  commit=$(header 1024 | git get-tar-commit-id) ||
    { echo "$0: $sources is not a source archive made by git archive" >&2; exit 1; }
  SOURCE_DATE_EPOCH=$((8#$(header 148 | tail -c 12 | tr -d '\0 ')))
else
  commit=$(git rev-parse HEAD)
  SOURCE_DATE_EPOCH=$(git log -1 --format=%ct)
  [ -z "$(git status --porcelain)" ] ||
    echo "warning: the sources differ from the last commit; this release is not the commit's" >&2
fi
# What archives and tools take from the machine: the time zone (zip's times
# are local ones), the locale (sort order), the umask (modes).
export SOURCE_DATE_EPOCH TZ=UTC LC_ALL=C
umask 022
# The release is made in build-release/out/, and moved into the folder at the end.
out=$work/out
rm -rf "$out" "$work/stage"
mkdir -p "$out" "$work/stage"

echo "== Windows program" >&2
cmake -S . -B "$work/windows" --no-warn-unused-cli -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake \
  -DCMAKE_BUILD_TYPE=Release -DFIVE_TESTS=OFF -DFIVE_BENCH=OFF >/dev/null
cmake --build "$work/windows" -j"$(nproc)" --target fiveinarow >/dev/null
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$work/windows/CMakeCache.txt")
[ -n "$version" ] || { echo "no project version in $work/windows/CMakeCache.txt" >&2; exit 1; }
name=fiveinarow-$version

echo "== Debian package" >&2
deb=$(tools/build-deb.sh "$work/deb")
cp "$deb" "$out/"

echo "== Windows installer and portable zip" >&2
portable=$work/stage/$name-windows-x64
mkdir -p "$portable"
cp "$work/windows/fiveinarow.exe" "$portable/"
# Windows' text files end their lines with CR LF.
sed "s/@VERSION@/$version/; s/\$/\r/" packaging/windows/README.txt >"$portable/README.txt"
sed 's/$/\r/' LICENSE >"$portable/LICENSE.txt"
tools/release/pack-windows.sh "$version" "$work/stage" "$work/windows/fiveinarow.ico" "$out"

echo "== web site" >&2
tools/build-web.sh >/dev/null
# The same folder for every version: unpacked over the last release, a new
# one keeps its address, which is what players' service workers look after.
cp -r build-web/site "$work/stage/fiveinarow-web"
cp LICENSE "$work/stage/fiveinarow-web/LICENSE.txt"
tools/release/zip-folder.sh "$work/stage" fiveinarow-web "$out/$name-web.zip"

echo "== sources" >&2
if [ -n "$sources" ]; then
  cp -- "$sources" "$out/$name.tar.gz"
else
  # git archive gives the commit's time and fixed modes; gzip -n leaves out
  # the name and time that gzip would add.
  git archive --format=tar --prefix="$name/" HEAD | gzip -n -9 >"$out/$name.tar.gz"
fi

echo "== build-info and checksums" >&2
tools/release/write-buildinfo.sh "$version" "$commit" "$work/deb/fiveinarow" >"$out/$name.buildinfo"
(cd "$out" && sha256sum -- * >"$work/SHA256SUMS") && mv "$work/SHA256SUMS" "$out/"
if [ -n "${GPG_KEY:-}" ]; then
  gpg --batch --yes --quiet --local-user "$GPG_KEY" --armor --detach-sign \
    --output "$out/SHA256SUMS.asc" "$out/SHA256SUMS"
fi

# Into the folder: an earlier release leaves with its SHA256SUMS last, and the
# new one comes with its SHA256SUMS first, so that whenever this is cut short
# the folder holds only files that a SHA256SUMS there names.
refuse_unless_ours
mkdir -p "$dist"
for file in "$dist"/*; do
  case ${file##*/} in SHA256SUMS | SHA256SUMS.asc) ;; *) rm -f -- "$file" ;; esac
done
rm -f -- "$dist/SHA256SUMS.asc" "$dist/SHA256SUMS"
for file in "$out/SHA256SUMS" "$out/SHA256SUMS.asc" "$out"/*; do
  [ ! -e "$file" ] || mv -- "$file" "$dist/"
done
ls -- "$dist"/*
