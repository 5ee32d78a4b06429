#!/usr/bin/env bash
# tools/check-release.sh fails, and names the file, for copies of the release
# in DIST with one byte changed in any of its files (a hash in SHA256SUMS
# names the file of its line), with a file missing, and with one added:
# SHA256SUMS tells these before anything is rebuilt. With the build-info's
# Checksums-Sha256 and SHA256SUMS made again to match the changed byte, the
# comparison with the rebuild in REBUILD (made by rebuild.sh, of the same
# sources) tells it, and for the sources, the comparison with the commit.
# The build-info is no artifact: one that names another version of a
# package passes, with a note that names the package, and that package is
# named as the likely cause when a program then differs too.
# Usage: tampered.sh SOURCE_DIR DIST REBUILD WORK
set -euo pipefail
source_dir=$1 dist=$2 rebuild=$3 work=$4
failed=0
fail() { echo "$*" >&2; failed=1; }
rm -rf "$work"
mkdir -p "$work"
export LC_ALL=C

change_a_byte() {  # file, [offset]: the byte there (the middle one) gets its lowest bit flipped
  local offset=${2:-$(( $(stat -c %s -- "$1") / 2 ))} byte
  byte=$(od -An -tu1 -j "$offset" -N1 -- "$1" | tr -d ' ')
  printf "\\$(printf %03o $(( byte ^ 1 )))" | dd of="$1" bs=1 seek="$offset" conv=notrunc status=none
}
check() {  # copy, check-release's options...: its output, and its status in $status
  local copy=$1
  shift
  status=0
  output=$("$source_dir/tools/check-release.sh" "$@" "$copy" 2>&1) || status=$?
}
expect_failure() {  # what, the name the message must hold, the copy, check-release's options...
  local what=$1 name=$2 copy=$3
  shift 3
  check "$copy" "$@"
  if [ "$status" -ne 1 ]; then
    fail "$what: status $status, not 1: $output"
  elif ! grep -v '^==' <<<"$output" | grep -qF -- "$name"; then
    fail "$what: the failure names no $name: $output"
  fi
}
fresh_copy() { rm -rf "$work/copy" && cp -r -- "$dist" "$work/copy"; }
# The build-info's Checksums-Sha256 and SHA256SUMS, made again for the copy's files.
rehash() {
  local buildinfo block
  buildinfo=$(echo "$work/copy"/*.buildinfo)
  block=$(cd "$work/copy" && for file in fiveinarow*; do
    case $file in *.buildinfo) continue ;; esac
    echo " $(sha256sum <"$file" | cut -d' ' -f1) $(stat -c %s -- "$file") $file"
  done)
  block=$block awk '$1 == "Checksums-Sha256:" { print; print ENVIRON["block"]; skip = 1; next }
                    /^[^ ]/ { skip = 0 } !skip' "$buildinfo" >"$work/buildinfo" && mv "$work/buildinfo" "$buildinfo"
  (cd "$work/copy" && rm SHA256SUMS && sha256sum -- * >"$work/SHA256SUMS" && mv "$work/SHA256SUMS" .)
}

for file in "$dist"/*; do
  name=${file##*/}
  fresh_copy
  if [ "$name" = SHA256SUMS ]; then
    # A digit of the first line's hash: that line's file is the one named.
    change_a_byte "$work/copy/$name" 10
    name=$(head -n 1 "$dist/SHA256SUMS" | sed 's/^[0-9a-f]* [ *]//')
  else
    change_a_byte "$work/copy/$name"
  fi
  cmp -s "$file" "$work/copy/${file##*/}" && fail "${file##*/}: the byte was not changed"
  expect_failure "one byte of ${file##*/} changed" "$name: changed" "$work/copy" --work "$work/no-rebuild"
done
fresh_copy
deb=$(cd "$dist" && ls fiveinarow_*.deb)
rm "$work/copy/$deb"
expect_failure "$deb missing" "$deb: missing" "$work/copy" --work "$work/no-rebuild"
fresh_copy
echo "an extra" >"$work/copy/fiveinarow-extra.txt"
expect_failure "a file added" "fiveinarow-extra.txt: added" "$work/copy" --work "$work/no-rebuild"
[ ! -e "$work/no-rebuild/rebuild" ] || fail "check-release.sh rebuilt a release that SHA256SUMS had found wrong"

for file in "$dist"/*; do
  name=${file##*/}
  case $name in SHA256SUMS | *.buildinfo) continue ;; esac
  fresh_copy
  change_a_byte "$work/copy/$name"
  rehash
  expect_failure "one byte of $name changed, and the checksums to match" "$name" "$work/copy" --work "$rebuild"
done

# Another version of one package in the build-info: a note, not a failure.
fresh_copy
buildinfo=$(cd "$dist" && ls ./*.buildinfo)
package=$(sed -n '/^Installed-Build-Depends:/,/^[^ ]/s/^ \(zip\) (= .*/\1/p' "$dist/$buildinfo")
[ "$package" = zip ] || fail "the build-info names no package zip to change"
sed -i 's/^ zip (= \([^)]*\))/ zip (= \1+drift1)/' "$work/copy/$buildinfo"
rehash
check "$work/copy" --work "$rebuild"
[ "$status" -eq 0 ] || fail "a build-info with another version of zip: status $status, not 0: $output"
grep -q '^  zip: .*+drift1 in the build-info' <<<"$output" || fail "no note names zip's other version: $output"
grep -q 'files match a rebuild' <<<"$output" || fail "the drifted release's files were not found to match: $output"
# ...and the likely cause when a program differs too.
change_a_byte "$work/copy/$deb"
rehash
expect_failure "a build-info with another version of zip, and one byte of the package changed" "$deb" \
  "$work/copy" --work "$rebuild"
grep -q 'likely cause' <<<"$output" && grep -q '^  zip: ' <<<"$output" ||
  fail "the failure does not name zip's other version as the likely cause: $output"
[ $failed -ne 0 ] || rm -rf "$work"
exit $failed
