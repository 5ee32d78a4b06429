#!/usr/bin/env bash
# Packs the Windows program of a release into OUT: NAME-windows-x64.zip, the
# portable program, and NAME-windows-x64-setup.exe, the NSIS installer, from
# the folder STAGE/NAME-windows-x64 (fiveinarow.exe, README.txt, LICENSE.txt)
# and the program's icon. NAME is fiveinarow-VERSION.
# Given an Authenticode key, it signs the program before packing it, and then
# the installer: SIGN_KEY and SIGN_CERT name the key's file and its
# certificate chain's, SIGN_PASS_FILE the key's passphrase's when it has one.
# No time stamp is fetched, and the signing time given is SOURCE_DATE_EPOCH:
# signed again with the same key, the files are the same.
# Usage: tools/release/pack-windows.sh VERSION STAGE ICON OUT
set -euo pipefail
[ $# -eq 4 ] || { echo "usage: $0 VERSION STAGE ICON OUT" >&2; exit 2; }
# makensis works in the script's folder: every path is made whole first.
version=$1 stage=$(realpath -- "$2") icon=$(realpath -- "$3") out=$(realpath -- "$4")
name=fiveinarow-$version
here=$(dirname "$0")
: "${SOURCE_DATE_EPOCH:?needs SOURCE_DATE_EPOCH, the time that every file gets}"
if [ -n "${SIGN_KEY:-}" ] || [ -n "${SIGN_CERT:-}" ]; then
  [ -n "${SIGN_KEY:-}" ] && [ -n "${SIGN_CERT:-}" ] ||
    { echo "$0: SIGN_KEY and SIGN_CERT go together" >&2; exit 2; }
fi

sign() {  # file: signed in place, when a key is given
  [ -n "${SIGN_KEY:-}" ] || return 0
  osslsigncode sign -certs "$SIGN_CERT" -key "$SIGN_KEY" ${SIGN_PASS_FILE:+-readpass "$SIGN_PASS_FILE"} \
    -h sha256 -n "Five in a row" -time "$SOURCE_DATE_EPOCH" -in "$1" -out "$1.signed" >/dev/null
  mv -- "$1.signed" "$1"
}

sign "$stage/$name-windows-x64/fiveinarow.exe"
# The zip gives the folder's files the commit's time, which makensis keeps for the installed files.
"$here/zip-folder.sh" "$stage" "$name-windows-x64" "$out/$name-windows-x64.zip"
makensis -V2 -DVERSION="$version" -DFILES="$stage/$name-windows-x64" -DICON="$icon" \
  -DOUTFILE="$out/$name-windows-x64-setup.exe" "$here/../../packaging/windows/fiveinarow.nsi" >/dev/null
sign "$out/$name-windows-x64-setup.exe"
