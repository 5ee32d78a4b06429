#!/usr/bin/env bash
# Zips FOLDER, which lies in BASE, as ZIPFILE, the same bytes whenever it is
# made: its files in sorted order, each with the time SOURCE_DATE_EPOCH and a
# fixed mode, no owners, Unix times (-X) or folder entries (-D). The times and
# modes are set on the files themselves too, for makensis to take them.
# Usage: tools/release/zip-folder.sh BASE FOLDER ZIPFILE
set -euo pipefail
[ $# -eq 3 ] || { echo "usage: $0 BASE FOLDER ZIPFILE" >&2; exit 2; }
base=$1 folder=$2 zipfile=$(realpath -m -- "$3")
: "${SOURCE_DATE_EPOCH:?needs SOURCE_DATE_EPOCH, the time that every file gets}"
# zip's times are local ones, and sort's order is the locale's.
export TZ=UTC LC_ALL=C
find "$base/$folder" -exec touch --no-dereference --date="@$SOURCE_DATE_EPOCH" {} +
find "$base/$folder" -type d -exec chmod 755 {} + -o -type f -exec chmod 644 {} +
rm -f -- "$zipfile"
(cd "$base" && find "$folder" -type f | sort | zip -q -X -D -9 "$zipfile" -@)
