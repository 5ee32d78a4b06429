#!/usr/bin/env bash
# Writes the Windows program or installer IN to OUT as it is without an
# Authenticode signature, so that a signed file and its unsigned build compare
# byte for byte: the signature taken off, and what signing changes beside it
# undone on both alike, the header's checksum zeroed and the end padded with
# zeros to a multiple of 8 bytes. These are the bytes that a signature's
# digest covers. IN must be a regular file whose header lies within it: any
# other is refused with status 1, and OUT is not written.
# Usage: tools/release/unsigned-pe.sh IN OUT
set -euo pipefail
[ $# -eq 2 ] || { echo "usage: $0 IN OUT" >&2; exit 2; }
in=$1 out=$2
refuse() { echo "$0: $in: $*" >&2; exit 1; }
# A link is not followed, nor a device read.
[ -f "$in" ] && [ ! -L "$in" ] || refuse "not a regular file"
# The PE header starts where offset 60 says; its checksum lies 88 bytes in.
size=$(stat -c %s -- "$in")
[ "$size" -ge 64 ] || refuse "$size bytes, too few for a Windows program's first header"
header=$(od -An -tu4 -j60 -N4 -- "$in" | tr -d ' ')
[ $((header + 92)) -le "$size" ] || refuse "its header would lie at byte $header, past its end ($size bytes)"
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
header=$(od -An -tu4 -j60 -N4 -- "$out" | tr -d ' ')
printf '\0\0\0\0' | dd of="$out" bs=1 seek=$((header + 88)) conv=notrunc status=none
