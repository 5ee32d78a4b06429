#!/usr/bin/env bash
# Removes the package that install_package.sh installed, checks that none of
# its paths is left (no file, and no folder that no other package owns), and
# does the same for a purge of it installed again.
# Usage: remove_package.sh FOLDER STATE_FOLDER
set -euo pipefail
here=$(dirname "$0")
. "$here/package_tools.sh"
deb=$(realpath "$(package_file "$1")")
paths="$2/installed-paths"
failed=0
fail() { echo "$*" >&2; failed=1; }

check_gone() {  # after what
  [ -f "$paths" ] || return 0
  local folders=() path owned
  while IFS= read -r path; do
    # dpkg lists the root as /. for every package that dpkg-deb made.
    if [ "$path" = /. ]; then
      continue
    elif [ -d "$path" ] && [ ! -L "$path" ]; then
      folders+=("$path")
    elif [ -e "$path" ] || [ -L "$path" ]; then
      fail "after $1: $path is left"
    fi
  done <"$paths"
  [ ${#folders[@]} -gt 0 ] || return 0
  # One look-up for all, as dpkg reads every list of files each time; the
  # owners come first, "pkg:arch, pkg: /path".
  owned=$(dpkg-query -S "${folders[@]}" 2>/dev/null | sed 's/^.*: //' || true)
  for path in "${folders[@]}"; do
    grep -qxF -- "$path" <<<"$owned" || fail "after $1: folder $path is left, owned by no package"
  done
}

[ -f "$paths" ] || fail "no list of installed paths: did the install fail?"
apt_get remove fiveinarow >/dev/null
status=$(package_status)
case "$status" in
  "" | "unknown ok not-installed" | "deinstall ok config-files") ;;
  *) fail "status after remove: $status" ;;
esac
check_gone remove
# With no configuration files, a removed package is gone from dpkg's list
# too, and apt-get would have nothing to purge.
apt_get install "$deb" >/dev/null
apt_get purge fiveinarow >/dev/null
status=$(package_status)
[ -z "$status" ] || [ "$status" = "unknown ok not-installed" ] || fail "status after purge: $status"
check_gone purge
exit $failed
