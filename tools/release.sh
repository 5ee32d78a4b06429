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
# It is made from exactly one commit: a tree with changes that are not
# committed (or files that git does not ignore) is refused with status 2 and
# nothing built, as its programs would not be those of the sources it names.
# The builds start from a clean environment: only HOME and the signing
# variables below are kept, and the build-info records what this sets
# (CXXFLAGS, LDFLAGS, EMCC_CFLAGS, DEB_BUILD_OPTIONS, CC, CMAKE_* and the like
# would otherwise change the files, unrecorded).
#
# The folder gets the release's files and nothing else. A folder that holds
# anything but an earlier release (files of a release's names, each named in
# its SHA256SUMS, which names nothing else), a symbolic link however written
# (link/. too), an empty name, or a folder in the build folders, is refused
# with status 2 and left as it is; an earlier release there is replaced.
#
# Signing, when keys are given; no key is copied, and none is printed:
#   SIGN_KEY, SIGN_CERT (files), SIGN_PASS_FILE: Authenticode, for the Windows
#     program, its uninstaller and its installer (tools/release/pack-windows.sh)
#   GPG_KEY: the OpenPGP key, as gpg names it (its keyring or agent, in
#     GNUPGHOME when set, holds it), that signs SHA256SUMS into SHA256SUMS.asc
#
# Usage: tools/release.sh [--sources ARCHIVE] [FOLDER]
#   --sources ARCHIVE: made in sources unpacked from ARCHIVE, a release's
#   fiveinarow-VERSION.tar.gz, which is then this release's sources too
#   (tools/check-release.sh rebuilds a release so); these must be its files.
set -euo pipefail
shopt -s nullglob dotglob
usage() { echo "usage: $0 [--sources ARCHIVE] [FOLDER]"; }
wrong_use() { usage >&2; exit 2; }
for arg; do
  case $arg in -h | --help) usage; exit 0 ;; esac
done
sources=
if [ "${1:-}" = --sources ]; then
  [ $# -ge 2 ] && [ -f "$2" ] || wrong_use
  sources=$(realpath -- "$2")
  shift 2
fi
[ $# -le 1 ] || wrong_use
# Any other option is wrong use, not a folder's name (./-x is one).
[[ ${1:-} != -* ]] || wrong_use
root=$(cd "$(dirname "$0")/.." && pwd -P)
work=$root/build-release
refuse() { echo "$0: will not write a release into $given: $1" >&2; exit 2; }
# A folder on the command line is the caller's: relative to where they are.
given=${1-$root/dist}
[ -n "$given" ] || refuse "it is an empty name. Give a folder, or none for $root/dist."
# Written out whole, without . or .. (link/. is the link itself).
written=$(realpath -m -s -- "$given")
dist=$(realpath -m -- "$written")

# Files of a release's names.
release_name() {
  case $1 in
    fiveinarow-*-windows-x64-setup.exe | fiveinarow-*-windows-x64.zip | fiveinarow_*_amd64.deb | \
      fiveinarow-*-web.zip | fiveinarow-*.tar.gz | fiveinarow-*.buildinfo) return 0 ;;
  esac
  return 1
}
# Why the release may not go into the folder; nothing when it may.
refusal() {
  local entry name listed line
  if [ -L "$written" ]; then echo "it is a symbolic link"; return; fi
  case $dist/ in
    "$work"/* | "$root/build-web"/*) echo "it lies in the release's own build folders"; return ;;
  esac
  [ -e "$dist" ] || return 0
  [ -d "$dist" ] || { echo "it is not a folder"; return; }
  # Its SHA256SUMS, when there is one, is a release's: of a release's files only.
  if [ -e "$dist/SHA256SUMS" ]; then
    while IFS= read -r line || [ -n "$line" ]; do
      [[ $line =~ ^[0-9a-f]{64}\ [\ *](.*)$ ]] && release_name "${BASH_REMATCH[1]}" ||
        { echo "its SHA256SUMS is not a release's: it names '${line:0:100}'"; return; }
    done <"$dist/SHA256SUMS"
    [ -s "$dist/SHA256SUMS" ] || { echo "its SHA256SUMS is empty, and no release's"; return; }
  fi
  listed=$(sed -n 's/^[0-9a-f]\{64\} [ *]//p' "$dist/SHA256SUMS" 2>/dev/null || true)
  for entry in "$dist"/*; do
    name=${entry##*/}
    if [ -L "$entry" ] || [ ! -f "$entry" ]; then echo "it holds $name, which is not a release's"; return; fi
    case $name in
      SHA256SUMS) continue ;;
      SHA256SUMS.asc) [ -e "$dist/SHA256SUMS" ] || echo "it holds SHA256SUMS.asc, and no SHA256SUMS it signs"
        continue ;;
    esac
    release_name "$name" || { echo "it holds $name, which is not a release's"; return; }
    grep -qxF -- "$name" <<<"$listed" || { echo "it holds $name, which no SHA256SUMS there names"; return; }
  done
}
refuse_unless_ours() {
  local why
  why=$(refusal)
  [ -z "$why" ] || refuse "$why. Give a new or empty folder, or one with an earlier release."
}
refuse_unless_ours

# The sources: the commit, and nothing beside it; or the archive's own files.
if [ -n "$sources" ]; then
  top=$(tar -tzf "$sources" 2>/dev/null | awk 'NR == 1') || true
  top=${top%%/*}
  [ -n "$top" ] || { echo "$0: $sources is not a source archive" >&2; exit 2; }
  unpacked=$(mktemp -d)
  trap 'rm -rf "$unpacked"' EXIT
  tar -xzf "$sources" -C "$unpacked"
  if ! differ=$(diff -r -q --no-dereference -x build-release -x build-web "$unpacked/$top" "$root" 2>&1); then
    echo "$0: the sources in $root are not those of $sources:" >&2
    head -n 5 <<<"$differ" >&2
    exit 2
  fi
  rm -rf "$unpacked"
  trap - EXIT
else
  git -C "$root" rev-parse --verify -q HEAD >/dev/null ||
    { echo "$0: $root is not a clone with a commit: give its release's sources with --sources" >&2; exit 2; }
  changed=$(git -C "$root" status --porcelain --untracked-files=all)
  if [ -n "$changed" ]; then
    echo "$0: the tree differs from its last commit, and a release is made from exactly one commit:" >&2
    head -n 10 <<<"$changed" >&2
    echo "Commit the changes (or stash them), then make the release. Nothing was built." >&2
    exit 2
  fi
fi

# Only what this sets reaches the builds.
while read -r var; do
  case $var in
    HOME | SIGN_KEY | SIGN_CERT | SIGN_PASS_FILE | GPG_KEY | GNUPGHOME) ;;
    *) unset -v "$var" 2>/dev/null || { echo "$0: cannot clear $var from the environment" >&2; exit 2; } ;;
  esac
done < <(compgen -e)
# Debian's tools, and no others that come first on this machine's PATH; git
# without the person's or the machine's settings (tar.umask changes the archive).
export PATH=/usr/sbin:/usr/bin:/sbin:/bin GIT_CONFIG_NOSYSTEM=1 GIT_CONFIG_GLOBAL=/dev/null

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
  git archive --format=tar --prefix="$name/" "$commit" | gzip -n -9 >"$out/$name.tar.gz"
fi

echo "== build-info and checksums" >&2
tools/release/write-buildinfo.sh "$version" "$commit" "$work/deb/fiveinarow" "$out" >"$work/$name.buildinfo"
mv -- "$work/$name.buildinfo" "$out/"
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
