#!/usr/bin/env bash
# tools/check-release.sh on the release in DIST, as anyone who downloaded it
# runs it from a clone of the project: the clone SOURCE_DIR, at the commit the
# release was made from, vouches for the sources (the message names a branch
# or tag of it that reaches the commit), and the check passes, having rebuilt
# the release from its own source archive in its sandbox and found every file
# the same (this is the test that the release is reproducible: the rebuild is
# made elsewhere, later, from a tar of the commit, not from the checkout, and
# on another filesystem: the check runs with its temporary folders and its
# work folder on a tmpfs of its own, in a mount namespace of its own, where
# the release was made on SOURCE_DIR's disk). The rebuild's build-info is the
# release's, byte for byte (no package differs: the check gives no note), and
# names the package of every program that the rebuild ran, as strace saw
# them, apart from the project's own. The rebuild is kept in WORK for the
# tests that check other releases against it.
# Usage: rebuild.sh SOURCE_DIR DIST WORK
set -euo pipefail
source_dir=$1 dist=$2 work=$3
failed=0
fail() { echo "$*" >&2; failed=1; }
trace=$work-trace
rm -rf "$work" "$trace"
mkdir -p "$trace"
export LC_ALL=C

# The tmpfs, seen only by the check: its TMPDIR, and its work folder
# (rebuild/ there), which is copied to WORK after.
tmpfs=$trace/tmpfs
mkdir "$tmpfs"
# mount needs root: a user mounts it as root of a user namespace, and is
# then themselves again for the check, in a user namespace within it.
as_root=() as_user=()
if [ "$(id -u)" -ne 0 ]; then
  as_root=(--map-root-user) as_user=(unshare --map-user="$(id -u)" --map-group="$(id -g)" --)
fi
# One trace file a process: the programs it ran, and the processes it began
# (their numbers as this machine has them, not as the sandbox's own process
# namespace does).
status=0
unshare "${as_root[@]}" --mount --propagation private -- bash -c '
    mount -t tmpfs -o mode=1777 fiveinarow-rebuild "$1" && stat -f -c %T "$1" >"$1.filesystem" || exit 99
    status=0
    TMPDIR=$1 "${@:4}" --work "$1/rebuild" "$3" || status=$?
    [ ! -e "$1/rebuild" ] || cp -a "$1/rebuild" "$2" || status=98
    exit $status' on-tmpfs "$tmpfs" "$work" "$dist" "${as_user[@]}" \
  strace -f -ff --pidns-translation --seccomp-bpf -qq -z -e trace=execve,clone,clone3,fork,vfork -e signal=none \
    -o "$trace/pid" "$source_dir/tools/check-release.sh" >"$trace/check.log" 2>&1 || status=$?
cat "$trace/check.log" >&2
[ "$status" -eq 0 ] || fail "tools/check-release.sh on a tmpfs ended with status $status"
[ "$(cat "$tmpfs.filesystem" 2>/dev/null)" = tmpfs ] || fail "the check's folders were on no tmpfs: $(cat "$tmpfs.filesystem")"
grep -q 'files match a rebuild from its own sources, byte for byte$' "$trace/check.log" ||
  fail "tools/check-release.sh did not say that the files match"
# The package, whose Installed-Size CPack took from the disk it was made on.
deb=$(cd "$dist" && ls fiveinarow_*.deb)
cmp -s "$dist/$deb" "$work/rebuild/rebuilt/$deb" ||
  fail "$deb made on $(stat -f -c %T "$dist") differs from the one made on tmpfs"
[ "$(stat -f -c %T "$source_dir")" != tmpfs ] ||
  echo "note: the release was made on a tmpfs too: the package was not made on two filesystems" >&2

grep -q '^SHA256SUMS.asc\|^no SHA256SUMS.asc' "$trace/check.log" || fail "tools/check-release.sh said nothing of a signature"
buildinfo=("$dist"/*.buildinfo)
commit=$(sed -n 's/^Commit: //p' "${buildinfo[0]}")
reached=$(sed -n "s/^.*: vouched for by commit $commit of the clone .*, which its \(tag\|branch\|remote-tracking branch\) \(.*\) reaches$/\1|\2/p" "$trace/check.log")
IFS='|' read -r kind ref <<<"$reached"
case $kind in tag) ref=refs/tags/$ref ;; branch) ref=refs/heads/$ref ;; *) ref=refs/remotes/$ref ;; esac
if [ -z "$reached" ]; then
  fail "tools/check-release.sh did not name the clone's commit, and a branch or tag that reaches it, as what vouches for the sources"
elif ! git -C "$source_dir" merge-base --is-ancestor "$commit" "$ref"; then
  fail "tools/check-release.sh named $ref as reaching commit $commit, which it does not"
fi
! grep -q '^note:' "$trace/check.log" || fail "tools/check-release.sh gave notes on its own rebuild"
cmp -- "${buildinfo[0]}" "$work/rebuild/rebuilt/${buildinfo[0]##*/}" ||
  fail "the rebuild's build-info differs from the release's: $(diff "${buildinfo[0]}" "$work/rebuild/rebuilt/${buildinfo[0]##*/}")"

# The programs that the rebuild's release.sh and everything it began ran.
programs=$(awk '
  FNR == 1 { pid = FILENAME; sub(/.*\./, "", pid) }
  /^(clone3?|v?fork)\(/ {
    began = $NF
    if (match($0, /\/\* [0-9]+ in strace/)) { began = substr($0, RSTART + 3); sub(/ .*/, "", began) }
    if (began ~ /^[0-9]+$/) child[began] = pid
  }
  /^execve\("/ { path = $0; sub(/^execve\("/, "", path); sub(/".*/, "", path); ran[pid] = ran[pid] "\n" path
                 if (path ~ /\/tools\/release\.sh$/ && root == "") root = pid }
  END {
    for (pid in ran) {
      for (p = pid; p != "" && p != root; p = child[p]) {}
      if (p == root) printf "%s", ran[pid]
    }
  }' "$trace"/pid.* | grep . | sort -u)
[ -n "$programs" ] || fail "strace saw no program that the rebuild ran"
# Not Debian's: the project's own scripts and tools, in the rebuild's sources
# (/build/sources/ in the sandbox).
programs=$(grep -v -e '^/build/sources/' -e '^[^/]' <<<"$programs" || true)
forms() { local form; for form in "$(realpath -s -- "$1")" "$(realpath -- "$1")"; do echo "$form"; echo "${form#/usr}"; done; }
owners=$(while read -r program; do forms "$program"; done <<<"$programs" | sort -u |
  xargs -d '\n' dpkg-query -S -- 2>/dev/null | grep -v '^diversion' || true)
listed=$(sed -n 's/^ \([^ ]*\) (= .*/\1/p' "${buildinfo[0]}")
while read -r program; do
  package=
  while read -r form; do
    package=$(awk -v path="$form" 'substr($0, index($0, ": ") + 2) == path { sub(/: \/.*/, ""); sub(/:[a-z0-9]+$/, ""); print; exit }' <<<"$owners")
    [ -z "$package" ] || break
  done < <(forms "$program")
  if [ -z "$package" ]; then
    fail "the rebuild ran $program, which no Debian package holds"
  elif ! grep -qxF "$package" <<<"$listed"; then
    fail "the rebuild ran $program, of $package, which the build-info does not name"
  fi
done <<<"$programs"
echo "the rebuild ran $(wc -l <<<"$programs") of Debian's programs, of $(sed -n '/^Installed-Build-Depends:/,$p' "${buildinfo[0]}" | grep -c '^ ') packages named" >&2
[ $failed -ne 0 ] || rm -rf "$trace"
exit $failed
