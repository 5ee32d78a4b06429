#!/usr/bin/env bash
# Installs a build into a fresh staging folder under the group-writable umask
# that many desktops set, so that the checks see the modes that the install
# rules set rather than the ones the umask happens to leave.
# Usage: stage_install.sh BUILD_DIR PREFIX
set -euo pipefail
rm -rf "$2"
umask 002
cmake --install "$1" --prefix "$2" >/dev/null
