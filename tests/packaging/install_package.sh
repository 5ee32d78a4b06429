#!/usr/bin/env bash
# Installs the Debian package in FOLDER with apt-get, as a person would, and
# checks that dpkg has every file of it in place. Keeps the list of its
# paths in STATE_FOLDER for remove_package.sh.
# Usage: install_package.sh FOLDER STATE_FOLDER
set -euo pipefail
here=$(dirname "$0")
. "$here/package_tools.sh"
deb=$(realpath "$(package_file "$1")")
state=$2
rm -f "$state/installed-paths"
if [ -n "$(package_status)" ] && [ "$(package_status)" != "unknown ok not-installed" ]; then
  echo "fiveinarow was on this machine before the test ($(package_status)): purging it first" >&2
  apt_get purge fiveinarow >/dev/null
fi

apt_get install "$deb" >/dev/null
failed=0
fail() { echo "$*" >&2; failed=1; }
[ "$(package_status)" = "install ok installed" ] || fail "status after install: $(package_status)"
version=$(dpkg-query -W -f='${Version}' fiveinarow)
[ "$version" = "$(dpkg-deb -f "$deb" Version)" ] || fail "version $version installed"

dpkg -L fiveinarow >"$state/installed-paths"
# Every file of the package is known to dpkg as the package's, and on disk
# with the contents that the package's md5sums give.
listed=$(sort "$state/installed-paths")
while IFS= read -r path; do
  grep -qxF -- "$path" <<<"$listed" || fail "$path is not listed by dpkg -L"
  [ -e "$path" ] || fail "$path is not on disk"
done < <(dpkg-deb -c "$deb" | awk '{print $6}' | sed 's|^\./|/|; s|/$||' | grep -v '^$')
problems=$(dpkg --verify fiveinarow || true)
[ -z "$problems" ] || fail "dpkg --verify: $problems"
# The manual page is where man looks.
[ "$(man -w fiveinarow 2>&1)" = /usr/share/man/man6/fiveinarow.6.gz ] || fail "man -w fiveinarow: $(man -w fiveinarow 2>&1)"
exit $failed
