#!/usr/bin/env bash
# Runs COMMAND where it can do no harm, for tools/check-release.sh's rebuild of
# a release: in bubblewrap, with FOLDER as /build, its working folder, HOME
# (/build/home) and the only place it can write; the system's /usr, /etc and
# dpkg's database read-only, and nothing else of the machine's files; a /tmp
# of its own; no network (a network namespace of its own, with only its own
# loopback); no other process in sight; and no root. Run by a user, it runs
# as that user. Run as root, it runs as a user id that no account, group or
# process has (from the range that systemd keeps for its dynamic users), to
# which FOLDER is given: never root, and never an account whose files or
# processes it could reach. Its status is COMMAND's.
# Usage: tools/release/sandbox.sh FOLDER COMMAND [ARGUMENTS...]
set -euo pipefail
case ${1:-} in -h | --help) echo "usage: $0 FOLDER COMMAND [ARGUMENTS...]"; exit 0 ;; esac
[ $# -ge 2 ] && [ -d "$1" ] && [ ! -L "$1" ] || { echo "usage: $0 FOLDER COMMAND [ARGUMENTS...]" >&2; exit 2; }
folder=$1
shift

# The system as it is, read-only: merged /usr's links, or the folders themselves.
system=(--ro-bind /usr /usr --ro-bind /etc /etc --ro-bind /var/lib/dpkg /var/lib/dpkg)
for top in /bin /sbin /lib /lib32 /lib64 /libx32; do
  if [ -L "$top" ]; then system+=(--symlink "$(readlink "$top")" "$top")
  elif [ -d "$top" ]; then system+=(--ro-bind "$top" "$top")
  fi
done
bwrap=(bwrap --unshare-all --unshare-user --disable-userns --die-with-parent --new-session
  "${system[@]}" --proc /proc --dev /dev --tmpfs /tmp --tmpfs /run --chdir /build
  --clearenv --setenv HOME /build/home --setenv PATH /usr/bin:/bin --setenv TMPDIR /tmp --setenv LC_ALL C)
[ "$(id -u)" -eq 0 ] || exec "${bwrap[@]}" --bind "$folder" /build -- "$@"

in_use=$(ps -e -o uid= -o gid= | tr -s ' ' '\n' | sort -u)
for id in $(seq 61184 65519); do
  getent passwd "$id" >/dev/null || getent group "$id" >/dev/null || grep -qx "$id" <<<"$in_use" || break
done
chown -R --no-dereference "$id:$id" -- "$folder"
# FOLDER's parents may be closed to that user: in a mount namespace of its
# own, root shows FOLDER to it at a new, open mount point first.
point=$(mktemp -d /tmp/fiveinarow-sandbox.XXXXXX)
trap 'rmdir -- "$point"' EXIT
chmod 755 -- "$point"
status=0
unshare --mount --propagation private -- bash -c 'mount --bind -- "$1" "$2" && shift 2 && exec "$@"' sandbox \
  "$folder" "$point" setpriv --reuid="$id" --regid="$id" --clear-groups --no-new-privs -- \
  "${bwrap[@]}" --bind "$point" /build -- "$@" || status=$?
exit $status
