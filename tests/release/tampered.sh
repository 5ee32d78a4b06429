#!/usr/bin/env bash
# tools/check-release.sh fails, and names the file, for copies of the release
# in DIST with one byte changed in any of its files, with a file missing, and
# with one added: SHA256SUMS tells these before anything is rebuilt. With
# SHA256SUMS written anew to match the changed byte, the comparison with the
# rebuild in REBUILD (made by rebuild.sh, of the same sources) tells it, and
# for the sources, the comparison with the commit.
# Usage: tampered.sh SOURCE_DIR DIST REBUILD WORK
set -euo pipefail
source_dir=$1 dist=$2 rebuild=$3 work=$4
failed=0
fail() { echo "$*" >&2; failed=1; }
rm -rf "$work"
mkdir -p "$work"

change_a_byte() {  # file: the byte in its middle gets its lowest bit flipped
  local offset byte
  offset=$(( $(stat -c %s -- "$1") / 2 ))
  byte=$(od -An -tu1 -j "$offset" -N1 -- "$1" | tr -d ' ')
  printf "\\$(printf %03o $(( byte ^ 1 )))" | dd of="$1" bs=1 seek="$offset" conv=notrunc status=none
}
expect_failure() {  # what, the name the message must hold, the copy, check-release's options...
  local what=$1 name=$2 copy=$3 status=0 output
  shift 3
  output=$("$source_dir/tools/check-release.sh" "$@" "$copy" 2>&1) || status=$?
  if [ "$status" -ne 1 ]; then
    fail "$what: status $status, not 1: $output"
  elif ! grep -qF -- "$name" <<<"$(grep -v '^==' <<<"$output")"; then
    fail "$what: the failure names no $name: $output"
  fi
}
fresh_copy() { rm -rf "$work/copy" && cp -r -- "$dist" "$work/copy"; }

for file in "$dist"/*; do
  name=${file##*/}
  fresh_copy
  change_a_byte "$work/copy/$name"
  cmp -s "$file" "$work/copy/$name" && fail "$name: the byte was not changed"
  expect_failure "one byte of $name changed" "$name" "$work/copy" --work "$work/no-rebuild"
done
fresh_copy
deb=$(cd "$dist" && ls fiveinarow_*.deb)
rm "$work/copy/$deb"
expect_failure "$deb missing" "$deb" "$work/copy" --work "$work/no-rebuild"
fresh_copy
echo "an extra" >"$work/copy/fiveinarow-extra.txt"
expect_failure "a file added" "fiveinarow-extra.txt" "$work/copy" --work "$work/no-rebuild"
[ ! -e "$work/no-rebuild/sources" ] || fail "check-release.sh rebuilt a release that SHA256SUMS had found wrong"

for file in "$dist"/*; do
  name=${file##*/}
  case $name in SHA256SUMS) continue ;; esac
  fresh_copy
  change_a_byte "$work/copy/$name"
  (cd "$work/copy" && rm SHA256SUMS && sha256sum -- * >../SHA256SUMS && mv ../SHA256SUMS .)
  expect_failure "one byte of $name changed, and SHA256SUMS to match" "$name" "$work/copy" --work "$rebuild"
done
[ $failed -ne 0 ] || rm -rf "$work"
exit $failed
