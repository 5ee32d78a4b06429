#!/usr/bin/env bash
# tools/release.sh makes a release from exactly one commit: in a clone of
# SOURCE_DIR with a change to a file that git tracks, or with a file that git
# does not ignore, it ends at once with status 2, naming the file, and builds
# and writes nothing: no build folder, no release folder.
# Usage: dirty_tree.sh SOURCE_DIR WORK
set -euo pipefail
source_dir=$1 work=$2
failed=0
fail() { echo "$*" >&2; failed=1; }
export GIT_CONFIG_NOSYSTEM=1 GIT_CONFIG_GLOBAL=/dev/null
rm -rf "$work"
mkdir -p "$work"
clone=$work/clone
git clone -q --shared -- "$source_dir" "$clone"
git -C "$clone" -c advice.detachedHead=false checkout -q --detach "$(git -C "$source_dir" rev-parse HEAD)"

cases=(
  "a changed file|README.md|echo 'A line more.' >>README.md"
  "a new file|notes.txt|echo 'a note' >notes.txt"
  "a deleted file|LICENSE|rm LICENSE"
)
for case in "${cases[@]}"; do
  IFS='|' read -r what file change <<<"$case"
  git -C "$clone" checkout -q -f HEAD && git -C "$clone" clean -q -f -d
  (cd "$clone" && eval "$change")
  status=0
  output=$(timeout 60 "$clone/tools/release.sh" "$work/release" 2>&1) || status=$?
  [ "$status" -eq 2 ] || fail "$what: status $status, not 2: $output"
  grep -q "^.. $file\$" <<<"$output" || fail "$what: the refusal does not name $file: $output"
  [ ! -e "$work/release" ] || fail "$what: the release folder was made"
  [ ! -e "$clone/build-release" ] && [ ! -e "$clone/build-web" ] || fail "$what: something was built"
done
[ $failed -ne 0 ] || rm -rf "$work"
exit $failed
