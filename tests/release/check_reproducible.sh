#!/usr/bin/env bash
# Makes the release a second time, from a clone of the same commit at another
# path and a later time, and compares it byte for byte with the one in DIST:
# the Windows program (inside the installer and the zip), the package, the
# sources and the web site when there is one. When the sources in SOURCE_DIR
# differ from their commit, DIST is not of the commit: then two clones are
# compared instead.
# Left out: another machine, user, locale or umask (the release sets its
# own), other versions of the tools, and times more than minutes apart.
# Usage: check_reproducible.sh SOURCE_DIR DIST WORK
set -euo pipefail
source_dir=$1 dist=$2 work=$3
commit=$(git -C "$source_dir" rev-parse HEAD)
rm -rf "$work"

# A clone in a folder whose path differs from the sources' in length and name.
release_from_clone() {  # folder
  mkdir -p "$1"
  git clone -q --no-checkout "$source_dir" "$1/fiveinarow"
  git -C "$1/fiveinarow" checkout -q --detach "$commit"
  "$1/fiveinarow/tools/release.sh" >"$1/release.log" 2>&1 || { tail -n 20 "$1/release.log" >&2; return 1; }
  echo "$1/fiveinarow/dist"
}
if [ -z "$(git -C "$source_dir" status --porcelain --untracked-files=normal)" ]; then
  first=$dist
else
  echo "the sources differ from commit $commit: comparing two clones of it" >&2
  first=$(release_from_clone "$work/first")
fi
second=$(release_from_clone "$work/second-release/at-another-path")

failed=0
if ! diff <(cd "$first" && ls) <(cd "$second" && ls) >&2; then
  echo "the two releases hold different files" >&2
  failed=1
fi
for file in "$first"/*; do
  other=$second/$(basename "$file")
  [ -e "$other" ] || continue
  if ! cmp -s "$file" "$other"; then
    echo "$(basename "$file") differs: $(cmp -l "$file" "$other" 2>/dev/null | wc -l) bytes, the first at $(cmp "$file" "$other" | sed 's/.*: //')" >&2
    failed=1
  fi
done
[ $failed -ne 0 ] || rm -rf "$work"  # kept for a look at what differs
exit $failed
