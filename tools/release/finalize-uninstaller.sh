#!/usr/bin/env bash
# Run by makensis on the uninstaller it has made, before the uninstaller goes
# into the installer whole: signs it (sign-pe.sh), as the program and the
# installer are, or, given SIGNED_UNINSTALLER, puts that one in its place (so
# tools/check-release.sh makes a signed release's installer again around the
# release's own signed uninstaller). A copy of what goes in is kept as KEPT.
# Usage: tools/release/finalize-uninstaller.sh KEPT FILE
set -euo pipefail
[ $# -eq 2 ] || { echo "usage: $0 KEPT FILE" >&2; exit 2; }
kept=$1 file=$2
if [ -n "${SIGNED_UNINSTALLER:-}" ]; then
  cp -- "$SIGNED_UNINSTALLER" "$file"
else
  "$(dirname "$0")/sign-pe.sh" "$file"
fi
cp -- "$file" "$kept"
