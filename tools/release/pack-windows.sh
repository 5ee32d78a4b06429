#!/usr/bin/env bash
# Packs the Windows program of a release into OUT: NAME-windows-x64.zip, the
# portable program, and NAME-windows-x64-setup.exe, the NSIS installer, from
# the folder STAGE/NAME-windows-x64 (fiveinarow.exe, README.txt, LICENSE.txt)
# and the program's icon. NAME is fiveinarow-VERSION.
# Given an Authenticode key (SIGN_KEY, SIGN_CERT, SIGN_PASS_FILE: see
# sign-pe.sh), it signs the program before packing it, the uninstaller before
# it goes into the installer, and then the installer. The uninstaller that
# goes in is kept as STAGE/uninstall.exe. Given SIGNED_UNINSTALLER instead,
# that one goes in (finalize-uninstaller.sh).
# Usage: tools/release/pack-windows.sh VERSION STAGE ICON OUT
set -euo pipefail
case ${1:-} in -h | --help) echo "usage: $0 VERSION STAGE ICON OUT"; exit 0 ;; esac
[ $# -eq 4 ] || { echo "usage: $0 VERSION STAGE ICON OUT" >&2; exit 2; }
# makensis works in the script's folder: every path is made whole first.
version=$1 stage=$(realpath -- "$2") icon=$(realpath -- "$3") out=$(realpath -- "$4")
name=fiveinarow-$version
here=$(cd "$(dirname "$0")" && pwd)
: "${SOURCE_DATE_EPOCH:?needs SOURCE_DATE_EPOCH, the time that every file gets}"
if [ -n "${SIGN_KEY:-}" ] || [ -n "${SIGN_CERT:-}" ]; then
  [ -n "${SIGN_KEY:-}" ] && [ -n "${SIGN_CERT:-}" ] ||
    { echo "$0: SIGN_KEY and SIGN_CERT go together" >&2; exit 2; }
fi

"$here/sign-pe.sh" "$stage/$name-windows-x64/fiveinarow.exe"
# The zip gives the folder's files the commit's time, which makensis keeps for the installed files.
"$here/zip-folder.sh" "$stage" "$name-windows-x64" "$out/$name-windows-x64.zip"
makensis -V2 -DVERSION="$version" -DFILES="$stage/$name-windows-x64" -DICON="$icon" \
  -DFINALIZE_UNINSTALLER="\"$here/finalize-uninstaller.sh\" \"$stage/uninstall.exe\"" \
  -DOUTFILE="$out/$name-windows-x64-setup.exe" "$here/../../packaging/windows/fiveinarow.nsi" >/dev/null
"$here/sign-pe.sh" "$out/$name-windows-x64-setup.exe"
