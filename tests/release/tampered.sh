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
# What a hostile publisher could make of the release is refused, each case
# saying why: before anything is rebuilt, lines that sha256sum would read
# otherwise, names that leave the release, a CR in the version, and a
# symbolic link among its files; at the comparison, a zip whose program is a
# link (to a file, or to /dev/zero), which is not followed, so that nothing is
# copied; and, beside an installer signed with a throwaway certificate, an
# unsigned program whose header checksum alone differs, which is compared as
# it is, byte for byte (the same program unchanged passes).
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
  resum
}
resum() { (cd "$work/copy" && rm SHA256SUMS && sha256sum -- * >"$work/SHA256SUMS" && mv "$work/SHA256SUMS" .); }

for file in "$dist"/*; do
  name=${file##*/}
  fresh_copy
  if [ "$name" = SHA256SUMS ]; then
    # A digit of the first line's hash, for another one (a byte that is no
    # hexadecimal digit makes a line that is refused as such): that line's
    # file is the one named.
    digit=$(head -c 11 "$work/copy/$name" | tail -c 1)
    if [ "$digit" = 0 ]; then digit=1; else digit=0; fi
    printf %s "$digit" | dd of="$work/copy/$name" bs=1 seek=10 conv=notrunc status=none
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

name=$(basename "$dist"/fiveinarow-*.buildinfo .buildinfo)
zip=$name-windows-x64.zip setup=$name-windows-x64-setup.exe portable=$name-windows-x64
echo "read from outside the release" >"$work/outside.txt"
outside="$(sha256sum <"$work/outside.txt" | cut -d' ' -f1) $(stat -c %s "$work/outside.txt") ../outside.txt"
# The changes, each made in the copy.
tab_before_a_name() { sed -i '1s/^\([0-9a-f]*\)  /\1 \t/' SHA256SUMS; }
a_name_outside() { sed -i "/^Checksums-Sha256:/a\\ $outside" "$name.buildinfo" && resum; }
cr_after_the_version() { sed -i 's/^Version: .*/&\r/' "$name.buildinfo" && resum; }
package_as_a_link() { mv "$deb" "../$deb" && ln -s "../$deb" "$deb"; }
# Refused before anything is rebuilt: what, the change, and what the refusal says.
refused=(
  "a tab before a name in SHA256SUMS (sha256sum -c reads it as the name's)|tab_before_a_name|SHA256SUMS: the line '$(head -c 64 "$dist/SHA256SUMS") ^I"
  "../outside.txt in the build-info's Checksums-Sha256, with its checksum|a_name_outside|the line '$outside' is not"
  "a CR after the build-info's version|cr_after_the_version|$name.buildinfo is of version '${name#fiveinarow-}^M'"
  "the package as a symbolic link to a copy of it|package_as_a_link|$deb: symbolic link, not a regular file"
)
for case in "${refused[@]}"; do
  IFS='|' read -r what change said <<<"$case"
  fresh_copy
  rm -f "$work/$deb"
  (cd "$work/copy" && "$change")
  expect_failure "$what" "$said" "$work/copy" --work "$work/no-rebuild"
done
# What the first case stands for: sha256sum reads such a line otherwise.
(cd "$work" && printf '%s \t%s\n' "$(sha256sum <outside.txt | cut -d' ' -f1)" outside.txt >tab.sums &&
  ! sha256sum -c --strict tab.sums >/dev/null 2>&1) || fail "sha256sum -c takes a tab before a name as a separator"
[ ! -e "$work/no-rebuild/rebuild" ] || fail "check-release.sh rebuilt a release that it had refused"

# An installer signed with a throwaway certificate, around an unsigned
# program: the one the rebuild made, which passes, and that one with its
# header's checksum changed (which signing would rewrite, but this program
# carries as it is). Beside that installer, zips whose program is a symbolic
# link: to a file that only root may read, and to /dev/zero. Files past
# 100 MB cannot be written, should a link ever be followed.
keys=$(mktemp -d "${TMPDIR:-/tmp}/fiveinarow-tampered-keys.XXXXXX")
trap 'rm -rf "$keys"' EXIT
openssl req -x509 -newkey rsa:2048 -nodes -keyout "$keys/key.pem" -out "$keys/cert.pem" -days 2 \
  -subj "/CN=Five in a row test" 2>/dev/null
sources=$rebuild/rebuild/sources/$name
epoch=$(sed -n 's/^Source-Date-Epoch: //p' "$dist/$name.buildinfo")
pack() {  # OUT, [checksum]: the zip and the signed installer of the rebuild's program, its checksum changed if asked
  rm -rf "$work/stage" "$1"
  mkdir -p "$work/stage" "$1"
  cp -r "$sources/build-release/stage/$portable" "$work/stage/"
  if [ -n "${2:-}" ]; then
    local exe=$work/stage/$portable/fiveinarow.exe header offset
    header=$(od -An -tu4 -j60 -N4 -- "$exe" | tr -d ' ')
    for offset in 88 89 90 91; do change_a_byte "$exe" $((header + offset)); done
  fi
  SOURCE_DATE_EPOCH=$epoch "$source_dir/tools/release/pack-windows.sh" "${name#fiveinarow-}" "$work/stage" \
    "$sources/build-release/windows/fiveinarow.ico" "$1"
  SIGN_KEY=$keys/key.pem SIGN_CERT=$keys/cert.pem SOURCE_DATE_EPOCH=$epoch "$source_dir/tools/release/sign-pe.sh" "$1/$setup"
}
pack "$work/as-built"
pack "$work/checksum" checksum
secret=$work/secret.txt
echo "not for the release: $RANDOM$RANDOM$RANDOM" >"$secret"
chmod 600 "$secret"
for target in "$secret" /dev/zero; do
  rm -rf "$work/zip" "$work/link-to-${target##*/}"
  mkdir -p "$work/zip" "$work/link-to-${target##*/}"
  (cd "$work/zip" && unzip -q "$work/as-built/$zip" && ln -sf "$target" "$portable/fiveinarow.exe" &&
    zip -q -y -X -r "$work/link-to-${target##*/}/$zip" "$portable")
  cp "$work/as-built/$setup" "$work/link-to-${target##*/}/"
done
refused="$zip: its $portable/fiveinarow.exe is a symbolic link, not a regular file: refused"
# The zip and installer, the status, what the check says.
cases=(
  "as-built|0|$setup is signed: compared without its signature"
  "checksum|1|$zip: $portable/fiveinarow.exe: differs from the rebuild: 4 bytes"
  "link-to-${secret##*/}|1|$refused"
  "link-to-zero|1|$refused"
)
for case in "${cases[@]}"; do
  IFS='|' read -r files expected said <<<"$case"
  what="the zip and signed installer $files"
  fresh_copy
  cp "$work/$files/$zip" "$work/$files/$setup" "$work/copy/"
  rehash
  status=0
  output=$(ulimit -f 102400 && timeout 300 "$source_dir/tools/check-release.sh" --work "$rebuild" "$work/copy" 2>&1) ||
    status=$?
  [ "$status" -eq "$expected" ] || fail "$what: status $status, not $expected: $output"
  grep -qF -- "$said" <<<"$output" || fail "$what: the check does not say '$said': $output"
  if [[ $files == link-* ]]; then
    copied=$(find "$rebuild/compare" -type f)
    [ -z "$copied" ] || fail "$what: the check wrote $copied"
    ! grep -rqF -- "$(cat "$secret")" "$rebuild" || fail "$what: the secret was copied into $rebuild"
  fi
done
[ $failed -ne 0 ] || rm -rf "$work"
exit $failed
