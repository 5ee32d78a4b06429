# Shared by the package tests: the package file in a folder, and apt-get as
# root, as tools/install-deps.sh runs it (waiting for the lock of another apt).
package_file() {  # folder
  local debs=("$1"/fiveinarow_*.deb)
  [ ${#debs[@]} -eq 1 ] && [ -f "${debs[0]}" ] || { echo "not one package in $1: ${debs[*]}" >&2; return 1; }
  echo "${debs[0]}"
}
as_root() {
  if [ "$(id -u)" -eq 0 ]; then "$@"; else sudo "$@"; fi
}
apt_get() {
  as_root env DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout=900 -y -q --no-install-recommends "$@"
}
# "install ok installed", "deinstall ok config-files", ... or nothing when dpkg
# does not know the package at all.
package_status() {
  dpkg-query -W -f='${Status}' fiveinarow 2>/dev/null || true
}
