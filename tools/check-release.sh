#!/usr/bin/env bash
# Checks a release of the game as anyone who downloaded it can, on Debian 12:
#  1. its files against SHA256SUMS (none changed, missing or added), after
#     SHA256SUMS against its signature SHA256SUMS.asc when there is one (gpg,
#     with the signer's public key in your keyring);
#  2. its sources: the archive is of the build-info's commit, and, when this
#     runs from a clone of the project that has the commit, is that commit's;
#  3. a rebuild: the release made again by its own tools/release.sh from its
#     own source archive in a new folder, and every file compared byte for
#     byte. Signed Windows files are compared with their signatures removed
#     (tools/release/unsigned-pe.sh), their zip and installer as made again
#     around the release's own signed program.
# When bytes differ it names the Debian packages whose versions here differ
# from the build-info's. The rebuild runs the release's own build scripts, as
# every rebuild does: check the signature first.
# Exit status: 0 when everything matches, 1 when anything does not, 2 on wrong use.
# Usage: tools/check-release.sh [--work FOLDER] DIST
#   --work FOLDER: the rebuild is made (and kept) there, for a look at what
#   differs; one already there of the same source archive is used again.
set -euo pipefail
shopt -s nullglob dotglob
usage() { echo "usage: $0 [--work FOLDER] DIST" >&2; exit 2; }
work=
if [ "${1:-}" = --work ]; then
  [ $# -ge 2 ] || usage
  work=$2
  shift 2
fi
[ $# -eq 1 ] || usage
[ -d "$1" ] || { echo "$0: no folder $1" >&2; exit 2; }
# The work folder is this tool's alone: one that holds anything else, or a
# symbolic link, is refused and left as it is.
if [ -n "$work" ]; then
  given=$work
  while [[ $work == */ && $work != / ]]; do work=${work%/}; done
  [ ! -L "$work" ] || { echo "$0: will not use $given: it is a symbolic link" >&2; exit 2; }
  work=$(realpath -m -- "$work")
  if [ -e "$work" ] && { [ ! -d "$work" ] || [ -n "$(ls -A -- "$work")" ]; } && [ ! -f "$work/.check-release" ]; then
    echo "$0: will not use $given: it holds files, and no rebuild of this tool's; give a new or empty folder" >&2
    exit 2
  fi
fi
dist=$(realpath -- "$1")
tools=$(cd "$(dirname "$0")" && pwd)
export LC_ALL=C
"$tools/install-deps.sh" release
failed=0
fail() { echo "$*" >&2; failed=1; }

echo "== checksums" >&2
[ -f "$dist/SHA256SUMS" ] || { echo "$dist holds no SHA256SUMS" >&2; exit 1; }
if [ -e "$dist/SHA256SUMS.asc" ]; then
  if ! verified=$(gpg --batch --verify -- "$dist/SHA256SUMS.asc" "$dist/SHA256SUMS" 2>&1); then
    echo "$verified" >&2
    echo "SHA256SUMS.asc: SHA256SUMS does not verify against its signature" >&2
    exit 1
  fi
  grep -m1 'Good signature' <<<"$verified" | sed 's/^gpg: /SHA256SUMS.asc: /' >&2
else
  echo "no SHA256SUMS.asc: the checksums are not signed" >&2
fi
declare -A listed=()
while read -r sum name; do
  name=${name#\*}
  case $name in
    '' | */* | .*) fail "SHA256SUMS names '$name', which cannot be a release's file"; continue ;;
  esac
  listed[$name]=1
  if [ ! -f "$dist/$name" ]; then
    fail "$name: missing (SHA256SUMS names it)"
  elif [ "$(sha256sum <"$dist/$name" | cut -d' ' -f1)" != "$sum" ]; then
    fail "$name: changed (its SHA-256 is not the one in SHA256SUMS)"
  fi
done <"$dist/SHA256SUMS"
for entry in "$dist"/*; do
  name=${entry##*/}
  case $name in SHA256SUMS | SHA256SUMS.asc) continue ;; esac
  [ -n "${listed[$name]:-}" ] || fail "$name: added (SHA256SUMS does not name it)"
done
[ $failed -eq 0 ] || { echo "the release does not match its SHA256SUMS: nothing rebuilt" >&2; exit 1; }

echo "== sources" >&2
buildinfos=("$dist"/fiveinarow-*.buildinfo)
[ ${#buildinfos[@]} -eq 1 ] || { echo "the release holds ${#buildinfos[@]} build-infos, not one" >&2; exit 1; }
field() { sed -n "s/^$1: //p" "$2"; }
version=$(field Version "${buildinfos[0]}") commit=$(field Commit "${buildinfos[0]}")
name=fiveinarow-$version
[ "${buildinfos[0]}" = "$dist/$name.buildinfo" ] || { echo "${buildinfos[0]##*/} is of version $version" >&2; exit 1; }
archive=$dist/$name.tar.gz
[ -f "$archive" ] || { echo "$name.tar.gz: missing: there is nothing to rebuild from" >&2; exit 1; }
tar_of() { gzip -dc -- "$1" 2>/dev/null || true; }
archive_commit=$(tar_of "$archive" | head -c 1024 | git get-tar-commit-id) || archive_commit=
[ "$archive_commit" = "$commit" ] ||
  fail "$name.tar.gz: the sources are of commit ${archive_commit:-(none named)}; the build-info names $commit"
clone=$(git -C "$tools" rev-parse --show-toplevel 2>/dev/null || true)
if [ -n "$clone" ] && git -C "$clone" cat-file -e "$commit^{commit}" 2>/dev/null; then
  if ! git -C "$clone" archive --format=tar --prefix="$name/" "$commit" | cmp -s - <(tar_of "$archive"); then
    fail "$name.tar.gz: holds other sources than commit $commit of $clone"
  elif ! git -C "$clone" archive --format=tar --prefix="$name/" "$commit" | gzip -n -9 | cmp -s - "$archive"; then
    fail "$name.tar.gz: the sources of commit $commit, but compressed otherwise than gzip -n -9 does here"
  fi
else
  echo "$name.tar.gz: checked against SHA256SUMS only; from a clone of the project that has commit $commit, this compares it with the commit" >&2
fi
[ $failed -eq 0 ] || { echo "the sources are not the build-info's: nothing rebuilt" >&2; exit 1; }

echo "== rebuild" >&2
if [ -n "$work" ]; then
  mkdir -p "$work"
  touch "$work/.check-release"
else
  work=$(mktemp -d "${TMPDIR:-/tmp}/check-release.XXXXXX")
  trap 'rm -rf "$work"' EXIT
fi
sources=$work/sources/$name
rebuilt=$work/rebuilt
sum=$(sha256sum <"$archive" | cut -d' ' -f1)
if [ "$(cat "$work/sources.sha256" 2>/dev/null)" = "$sum" ] && [ -f "$rebuilt/SHA256SUMS" ]; then
  echo "the rebuild in $work is of the same sources: used again" >&2
else
  rm -rf "$work/sources" "$rebuilt" "$work/sources.sha256"
  mkdir -p "$work/sources"
  tar -xzf "$archive" -C "$work/sources"
  [ -x "$sources/tools/release.sh" ] || { echo "$name.tar.gz holds no $name/tools/release.sh" >&2; exit 1; }
  echo "rebuilding $name in $sources (minutes; the log: $work/rebuild.log)" >&2
  # Unsigned: the keys of whoever runs this are not the release's.
  if ! env -u SIGN_KEY -u SIGN_CERT -u SIGN_PASS_FILE -u GPG_KEY \
       "$sources/tools/release.sh" --sources "$archive" "$rebuilt" >"$work/rebuild.log" 2>&1; then
    tail -n 30 "$work/rebuild.log" >&2
    echo "the rebuild failed" >&2
    exit 1
  fi
  echo "$sum" >"$work/sources.sha256"
fi

echo "== comparison" >&2
compared=0
differs() {  # name, the release's bytes, the rebuild's
  compared=$((compared + 1))
  cmp -s -- "$2" "$3" && return 0
  fail "$1: differs from the rebuild: $(cmp -l -- "$2" "$3" 2>/dev/null | wc -l) bytes, the first at" \
    "byte $(cmp -- "$2" "$3" 2>&1 | sed -E 's/.* (byte|char) ([0-9]+).*/\2/'); $(stat -c %s -- "$2") bytes," \
    "and $(stat -c %s -- "$3") in the rebuild"
}
signed() { osslsigncode extract-signature -in "$1" -out "$compare/signature" >/dev/null 2>&1 && rm -f "$compare/signature"; }
without_signature() { "$sources/tools/release/unsigned-pe.sh" "$1" "$2"; }
compare=$work/compare
rm -rf "$compare"
mkdir -p "$compare"
for entry in "$rebuilt"/*; do
  [ -e "$dist/${entry##*/}" ] || [[ ${entry##*/} == SHA256SUMS* ]] || fail "${entry##*/}: missing (the rebuild makes it)"
done
zip=$name-windows-x64.zip setup=$name-windows-x64-setup.exe portable=$name-windows-x64
for entry in "$dist"/*; do
  file=${entry##*/}
  case $file in
    SHA256SUMS | SHA256SUMS.asc | "$zip" | "$setup") ;;  # the checksums are of the files compared
    *) if [ -e "$rebuilt/$file" ]; then differs "$file" "$entry" "$rebuilt/$file"
       else fail "$file: added (the rebuild makes no such file)"; fi ;;
  esac
done
# The Windows program, signed or not, in the zip and in the installer.
if [ -e "$dist/$zip" ] && [ -e "$dist/$setup" ] && [ -e "$rebuilt/$zip" ]; then
  zip_reference=$rebuilt/$zip setup_reference=$rebuilt/$setup
  if unzip -q -d "$compare/release" -- "$dist/$zip" "$portable/fiveinarow.exe" 2>/dev/null &&
     signed "$compare/release/$portable/fiveinarow.exe"; then
    echo "fiveinarow.exe is signed: compared without its signature" >&2
    without_signature "$compare/release/$portable/fiveinarow.exe" "$compare/release.exe"
    without_signature "$sources/build-release/stage/$portable/fiveinarow.exe" "$compare/rebuilt.exe"
    differs "$zip: $portable/fiveinarow.exe" "$compare/release.exe" "$compare/rebuilt.exe"
    # The zip and the installer made again as the release tool makes them, around the signed program.
    mkdir -p "$compare/stage" "$compare/repacked"
    cp -r -- "$sources/build-release/stage/$portable" "$compare/stage/"
    cp -- "$compare/release/$portable/fiveinarow.exe" "$compare/stage/$portable/"
    (unset SIGN_KEY SIGN_CERT SIGN_PASS_FILE
     export SOURCE_DATE_EPOCH
     SOURCE_DATE_EPOCH=$(field Source-Date-Epoch "$rebuilt/$name.buildinfo")
     "$sources/tools/release/pack-windows.sh" "$version" "$compare/stage" \
       "$sources/build-release/windows/fiveinarow.ico" "$compare/repacked")
    zip_reference=$compare/repacked/$zip setup_reference=$compare/repacked/$setup
  fi
  differs "$zip" "$dist/$zip" "$zip_reference"
  if signed "$dist/$setup"; then
    echo "$setup is signed: compared without its signature" >&2
    without_signature "$dist/$setup" "$compare/release-setup.exe"
    without_signature "$setup_reference" "$compare/rebuilt-setup.exe"
    differs "$setup" "$compare/release-setup.exe" "$compare/rebuilt-setup.exe"
  else
    differs "$setup" "$dist/$setup" "$setup_reference"
  fi
else
  for file in "$zip" "$setup"; do
    [ ! -e "$dist/$file" ] || [ -e "$rebuilt/$file" ] || fail "$file: added (the rebuild makes no such file)"
  done
fi

if [ $failed -ne 0 ]; then
  # What the build-info says made the release, beside what made the rebuild.
  packages() { sed -n '/^Installed-Build-Depends:/,/^[^ ]/s/^ \([^ ]*\) (= \([^)]*\)),*$/\1 \2/p' "$1" | sort; }
  changed=$(join -a1 -a2 -e '(none)' -o 0,1.2,2.2 <(packages "$dist/$name.buildinfo") \
    <(packages "$rebuilt/$name.buildinfo") | awk '$2 != $3 { printf "  %s: %s in the build-info, %s here\n", $1, $2, $3 }')
  if [ -n "$changed" ]; then
    echo "These packages' versions differ from the build-info's, and may be why:" >&2
    echo "$changed" >&2
  else
    echo "Every package is at the build-info's version: the difference is not the tools'." >&2
  fi
  if [ -f "$work/.check-release" ]; then
    echo "$name does not match a rebuild from its sources (the rebuild: $work)" >&2
  else
    echo "$name does not match a rebuild from its sources (--work FOLDER keeps the rebuild for a look)" >&2
  fi
  exit 1
fi
echo "$name: its $compared files match a rebuild from its own sources, byte for byte"
