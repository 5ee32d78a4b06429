#!/usr/bin/env bash
# The tools that write into, and delete in, a folder named on their command
# line refuse one that is not theirs, with status 2 and a message that names
# it, and lose nothing of it: the checkout, a home-like folder, a folder whose
# path has spaces, a symbolic link to a folder (also written link/.), a
# download of a release's sources without its SHA256SUMS, and a file. Beside
# those: the release tool refuses a symbolic link even to an empty folder, as
# it would write elsewhere than told, a folder with only someone else's
# SHA256SUMS, an empty name (which never means dist/), and a folder that does
# not exist yet in its build folders, at once, before any build; wine-run
# refuses a folder that holds other files beside the marker of a prefix begun
# there. -h and --help print the usage, make nothing and end with 0.
# Usage: refused_paths.sh SOURCE_DIR DIST WORK
set -euo pipefail
source_dir=$1 dist=$2 work=$3
failed=0
fail() { echo "$*" >&2; failed=1; }
rm -rf "$work"
mkdir -p "$work"

mkdir -p "$work/home/Documents" "$work/my files/for the release" "$work/linked" "$work/empty" "$work/downloads" \
  "$work/sums" "$work/begun"
echo "$(printf '0%.0s' {1..64})  debian-12.iso" >"$work/sums/SHA256SUMS"
touch "$work/begun/.making"
echo "keep me" >"$work/begun/important.txt"
echo "a note" >"$work/home/notes.txt"
echo "a letter" >"$work/home/Documents/letter.txt"
echo "settings" >"$work/home/.profile"
echo "keep me" >"$work/my files/for the release/Important File.txt"
echo "kept" >"$work/linked/kept.txt"
ln -s "$work/linked" "$work/link to a folder"
ln -s "$work/empty" "$work/link to an empty folder"
cp "$dist"/fiveinarow-*.tar.gz "$work/downloads/"
echo "not a folder" >"$work/a file"

# What there is at PATH: every path's type, size, time and link target, and
# every file's checksum; of the checkout, where the tests write meanwhile, the
# names at its top and the checksums of the files git tracks.
snapshot() {
  if [ "$1" = "$source_dir" ]; then
    ls -A "$1" && git -C "$1" ls-files -z | (cd "$1" && xargs -0 sha256sum)
  elif [ -d "$1" ]; then
    (cd "$1/" && find . -printf '%y %p %s %T@ %l\n' | sort && find . -type f -exec sha256sum {} + | sort)
  else
    stat -c '%F %s %Y' -- "$1" && sha256sum <"$1"
  fi
}
check_refused() {  # what, folder, the command that is to refuse it...
  local what=$1 folder=$2 before status=0 output
  shift 2
  before=$(snapshot "$folder")
  output=$("$@" 2>&1) || status=$?
  [ "$status" -eq 2 ] || fail "$1 took $what ($folder): status $status, not 2: $output"
  grep -qF -- "$folder" <<<"$output" || fail "$1 did not name $what ($folder) in its refusal: $output"
  [ "$(snapshot "$folder")" = "$before" ] || fail "$1 changed $what ($folder)"
}

cases=(
  "the checkout|$source_dir"
  "a home-like folder|$work/home"
  "a folder whose path has spaces|$work/my files/for the release"
  "a symbolic link to a folder|$work/link to a folder"
  "a symbolic link to a folder, written link/.|$work/link to a folder/."
  "a folder with a download of the sources|$work/downloads"
)
for case in "${cases[@]}"; do
  what=${case%%|*} folder=${case#*|}
  check_refused "$what" "$folder" "$source_dir/tools/release.sh" "$folder"
  check_refused "$what" "$folder" "$source_dir/tools/build-deb.sh" "$folder"
  check_refused "$what" "$folder" "$source_dir/tools/wine-run" "$folder" cmd /c exit 0
  check_refused "$what" "$folder" "$source_dir/tools/check-release.sh" --work "$folder" "$dist"
done
check_refused "a file" "$work/a file" "$source_dir/tools/release.sh" "$work/a file"
check_refused "a file" "$work/a file" "$source_dir/tools/wine-run" "$work/a file" cmd /c exit 0
check_refused "a symbolic link to an empty folder" "$work/link to an empty folder" \
  "$source_dir/tools/release.sh" "$work/link to an empty folder"
check_refused "a folder with someone else's SHA256SUMS" "$work/sums" "$source_dir/tools/release.sh" "$work/sums"
check_refused "a folder with a file beside a prefix's marker" "$work/begun" \
  "$source_dir/tools/wine-run" "$work/begun" cmd /c exit 0
[ -z "$(ls -A "$work/empty")" ] || fail "the release tool wrote through a symbolic link: $(ls -A "$work/empty")"

# An empty name, in a folder of its own, and folders that do not exist yet in
# the release's build folders: refused before anything is built, as the
# build folders (and dist/, in the checkout that CI tests) show.
builds() {
  for dir in "$source_dir/build-release" "$source_dir/build-web" "$source_dir/dist"; do
    [ ! -e "$dir" ] || find "$dir" -maxdepth 2 -printf '%p %T@\n'
  done | sort
}
mkdir "$work/cwd"
before=$(builds)
for command in "tools/release.sh" "tools/wine-run|cmd /c exit 0" "tools/check-release.sh --work|$dist"; do
  IFS='|' read -r tool rest <<<"$command"
  status=0
  # shellcheck disable=SC2086  # the tool's options and the words after the name
  output=$(cd "$work/cwd" && "$source_dir"/$tool "" $rest 2>&1) || status=$?
  [ "$status" -eq 2 ] || fail "$tool took an empty name: status $status, not 2: $output"
  grep -q 'empty name' <<<"$output" || fail "$tool did not say that the name is empty: $output"
done
[ -z "$(ls -A "$work/cwd")" ] || fail "a tool given an empty name wrote $(ls -A "$work/cwd")"
for folder in "$source_dir/build-release/a new folder" "$source_dir/build-web/new"; do
  status=0
  output=$(timeout 60 "$source_dir/tools/release.sh" "$folder" 2>&1) || status=$?
  [ "$status" -eq 2 ] || fail "the release tool took $folder: status $status, not 2: $output"
  grep -qF -- "$folder" <<<"$output" || fail "the release tool did not name $folder in its refusal: $output"
  [ ! -e "$folder" ] || fail "the release tool made $folder"
done
[ "$(builds)" = "$before" ] || fail "a refused release changed the build folders: $(diff <(echo "$before") <(builds))"

# -h and --help, in an empty folder: the usage on standard output, and nothing made.
for tool in tools/release.sh tools/check-release.sh tools/wine-run tools/build-deb.sh tools/release/sandbox.sh \
    tools/release/pack-windows.sh tools/release/nsis-blocks.py; do
  for option in -h --help; do
    status=0
    output=$(cd "$work/cwd" && "$source_dir/$tool" "$option" 2>/dev/null) || status=$?
    [ "$status" -eq 0 ] && [[ $output == usage:* ]] || fail "$tool $option: status $status, and: $output"
  done
done
[ -z "$(ls -A "$work/cwd")" ] || fail "a tool given -h or --help made $(ls -A "$work/cwd")"
[ "$(builds)" = "$before" ] || fail "a tool given -h or --help changed the build folders"
rmdir "$work/cwd"
# Nothing was made beside the folders either (a lock file or a build, say).
[ "$(ls -A "$work" | tr '\n' '|')" = "a file|begun|downloads|empty|home|link to a folder|link to an empty folder|linked|my files|sums|" ] ||
  fail "files beside the refused folders: $(ls -A "$work" | tr '\n' '|')"
[ $failed -ne 0 ] || rm -rf "$work"
exit $failed
