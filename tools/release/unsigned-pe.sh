#!/usr/bin/env bash
# Writes the Windows program or installer IN to OUT as it is without an
# Authenticode signature, so that a signed file and its unsigned build compare
# byte for byte: the signature taken off, and what signing changes beside it
# undone on both alike, the header's checksum zeroed and the end padded with
# zeros to a multiple of 8 bytes. These are the bytes that a signature's
# digest covers.
# Usage: tools/release/unsigned-pe.sh IN OUT
set -euo pipefail
[ $# -eq 2 ] || { echo "usage: $0 IN OUT" >&2; exit 2; }
in=$1 out=$2
temp=$(mktemp -d)
trap 'rm -rf "$temp"' EXIT
# osslsigncode writes no file that is there already.
if osslsigncode extract-signature -in "$in" -out "$temp/signature" >/dev/null 2>&1; then
  rm -f -- "$out"
  osslsigncode remove-signature -in "$in" -out "$out" >/dev/null
else
  cp -- "$in" "$out"
fi
size=$(stat -c %s -- "$out")
head -c $(( (8 - size % 8) % 8 )) /dev/zero >>"$out"
# The PE header starts where offset 60 says; its checksum lies 88 bytes in.
header=$(od -An -tu4 -j60 -N4 -- "$out" | tr -d ' ')
printf '\0\0\0\0' | dd of="$out" bs=1 seek=$((header + 88)) conv=notrunc status=none
