#!/usr/bin/env bash
# The signed release's installer (from signed_release.sh) installs and
# uninstalls silently under Wine, as the unsigned one does: in the tests'
# prefix, which wine_uninstall.sh has left as fresh, it puts the signed
# program in place with its uninstall entry, and its uninstaller takes them
# away again.
# Usage: signed_wine.sh SIGNED_DIR VERSION SOURCE_DIR PREFIX
set -euo pipefail
signed=$1 version=$2 SOURCE_DIR=$3 PREFIX=$4
. "$(dirname "$0")/wine_tools.sh"
failed=0
fail() { echo "$*" >&2; failed=1; }
name=fiveinarow-$version
start_xvfb
trap stop_wine_and_xvfb EXIT

[ ! -e "$install_dir" ] || fail "the prefix holds an installation before the signed one"
wine_wait "$signed/$name-windows-x64-setup.exe" /S || fail "the signed installer ended with status $?"
unzip -p "$signed/$name-windows-x64.zip" "$name-windows-x64/fiveinarow.exe" | cmp -s - "$install_dir/fiveinarow.exe" ||
  fail "the installed program is not the signed release's"
[ "$(reg_value "$uninstall_key" DisplayVersion)" = "$version" ] || fail "no uninstall entry of version $version"
wine_wait "$install_dir/uninstall.exe" /S || fail "the signed release's uninstaller ended with status $?"
[ ! -e "$install_dir" ] || fail "left after the uninstall: $(ls -A "$install_dir")"
[ ! -e "$shortcut" ] || fail "the shortcut is left after the uninstall"
! reg_key_exists "$uninstall_key" || fail "the uninstall entry is left"
exit $failed
