#!/usr/bin/env bash
# A release is made from one commit only (tools/release.sh refuses a tree with
# changes), so the release tests of a working tree with changes take a
# throwaway commit of it: made in a clone in DEST (shared with SOURCE_DIR's
# objects, kept for the next run's builds), of everything that git does not
# ignore, with HEAD's time, author and message, and checked out there on the
# branch working-tree (the release check trusts only a commit that a branch
# or tag reaches). Prints the clone's path. SOURCE_DIR's own branch, index and
# files are left alone.
# Usage: working_tree_commit.sh SOURCE_DIR DEST
set -euo pipefail
source_dir=$(realpath -- "$1") dest=$(realpath -m -- "$2")
export GIT_CONFIG_NOSYSTEM=1 GIT_CONFIG_GLOBAL=/dev/null LC_ALL=C
[ -d "$dest/.git" ] || git clone -q --shared --no-checkout -- "$source_dir" "$dest"
head=$(git -C "$source_dir" rev-parse HEAD)
index=$dest/.git/working-tree-index
rm -f -- "$index"
GIT_INDEX_FILE=$index git -C "$dest" --work-tree="$source_dir" add -A
tree=$(GIT_INDEX_FILE=$index git -C "$dest" write-tree)
rm -f -- "$index"
# The same tree on the same HEAD gives the same commit: the clone's builds are used again.
commit=$(GIT_AUTHOR_NAME="$(git -C "$source_dir" log -1 --format=%an)" \
  GIT_AUTHOR_EMAIL="$(git -C "$source_dir" log -1 --format=%ae)" GIT_AUTHOR_DATE="$(git -C "$source_dir" log -1 --format=%aD)" \
  GIT_COMMITTER_NAME="$(git -C "$source_dir" log -1 --format=%cn)" \
  GIT_COMMITTER_EMAIL="$(git -C "$source_dir" log -1 --format=%ce)" GIT_COMMITTER_DATE="$(git -C "$source_dir" log -1 --format=%cD)" \
  git -C "$dest" commit-tree "$tree" -p "$head" -m "The working tree of $head, with its changes, for the release tests")
git -C "$dest" checkout -q -f -B working-tree "$commit"
git -C "$dest" clean -q -f -d  # files of an earlier run's tree; the ignored builds stay
echo "$dest"
