#!/usr/bin/env bash
# Installs the release's Windows installer silently (/S) under Wine, in a
# fresh Wine prefix and over an older version installed first (the same
# installer made as version 0.9.0 of a program that differs), and checks what
# a person would find: the program and its files, the Start-menu shortcut, and
# the entry in the list of installed programs, read back from Wine's registry,
# with nothing left of the older version. While the older version's game runs,
# the silent installer fails with error level 2 and changes nothing. Keeps
# the paths of the fresh prefix in STATE for wine_uninstall.sh.
# Usage: wine_install.sh DIST VERSION SOURCE_DIR PREFIX STATE
set -euo pipefail
dist=$1 version=$2 SOURCE_DIR=$3 PREFIX=$4 state=$5
. "$(dirname "$0")/wine_tools.sh"
failed=0
fail() { echo "$*" >&2; failed=1; }

rm -rf "$PREFIX" "$state/paths-before" "$state/old"
mkdir -p "$state"
start_xvfb
trap stop_wine_and_xvfb EXIT
wine_wait cmd /c exit 0  # makes the prefix
drive_c_paths >"$state/paths-before"

# The portable zip holds the same files as the installer.
portable=$state/portable
rm -rf "$portable"
cmake -E make_directory "$portable"
(cd "$portable" && cmake -E tar xf "$dist/fiveinarow-$version-windows-x64.zip")
files=$portable/fiveinarow-$version-windows-x64

# The older version: another program (one more byte), another version number.
mkdir -p "$state/old"
cp "$files"/* "$state/old/"
printf 'x' >>"$state/old/fiveinarow.exe"
makensis -V1 -DVERSION=0.9.0 -DFILES="$state/old" -DICON=/usr/share/nsis/Contrib/Graphics/Icons/modern-install.ico \
  -DOUTFILE="$state/old-setup.exe" "$SOURCE_DIR/packaging/windows/fiveinarow.nsi" >/dev/null

check_installed() {  # version, folder of the files it installed
  local v=$1 from=$2 f listed size_kib expected_kib
  listed=$(cd "$install_dir" 2>/dev/null && ls -A | tr '\n' ' ')
  [ "$listed" = "LICENSE.txt README.txt fiveinarow.exe uninstall.exe " ] || fail "$v: in Program Files: $listed"
  for f in fiveinarow.exe README.txt LICENSE.txt; do
    cmp -s "$from/$f" "$install_dir/$f" || fail "$v: $f is not the one of version $v"
  done
  [ -f "$shortcut" ] || fail "$v: no Start-menu shortcut"
  # A shell link keeps its target's path as the system's 8-bit text.
  grep -aqF 'C:\Program Files\Five in a row\fiveinarow.exe' "$shortcut" ||
    fail "$v: the shortcut does not lead to the program"
  [ "$(reg_value "$uninstall_key" DisplayName)" = "Five in a row" ] || fail "$v: DisplayName"
  [ "$(reg_value "$uninstall_key" DisplayVersion)" = "$v" ] ||
    fail "$v: DisplayVersion $(reg_value "$uninstall_key" DisplayVersion)"
  [ -n "$(reg_value "$uninstall_key" Publisher)" ] || fail "$v: no Publisher"
  [ "$(reg_value "$uninstall_key" DisplayIcon)" = 'C:\Program Files\Five in a row\fiveinarow.exe,0' ] ||
    fail "$v: DisplayIcon $(reg_value "$uninstall_key" DisplayIcon)"
  [ "$(reg_value "$uninstall_key" UninstallString)" = '"C:\Program Files\Five in a row\uninstall.exe"' ] ||
    fail "$v: UninstallString $(reg_value "$uninstall_key" UninstallString)"
  # The size in KiB of what is in the folder, as NSIS counts it when it writes the entry.
  size_kib=$(( $(reg_value "$uninstall_key" EstimatedSize) ))
  expected_kib=$(( $(cat "$install_dir"/* | wc -c) / 1024 ))
  (( size_kib >= expected_kib - 4 && size_kib <= expected_kib + 4 )) ||
    fail "$v: EstimatedSize $size_kib KiB for $expected_kib KiB of files"
}

wine_wait "$state/old-setup.exe" /S || fail "the older installer ended with status $?"
check_installed 0.9.0 "$state/old"
# The installer runs by itself here: wine_wait would wait for the game too.
start_game "$install_dir/fiveinarow.exe"
before=$(installation)
status=0
"$SOURCE_DIR/tools/wine-run" "$PREFIX" "$dist/fiveinarow-$version-windows-x64-setup.exe" /S || status=$?
[ "$status" -eq 2 ] || fail "the installer, with the game running, ended with status $status, not 2"
[ "$(installation)" = "$before" ] || fail "the installer, with the game running, changed the installation"
close_game
wine_wait "$dist/fiveinarow-$version-windows-x64-setup.exe" /S || fail "the installer ended with status $?"
check_installed "$version" "$files"

# Beside the prefix as it was: the folder, its four files and the shortcut.
added=$(comm -13 "$state/paths-before" <(drive_c_paths) | tr '\n' '|')
[ "$added" = "./Program Files/Five in a row|./Program Files/Five in a row/LICENSE.txt|./Program Files/Five in a row/README.txt|./Program Files/Five in a row/fiveinarow.exe|./Program Files/Five in a row/uninstall.exe|./ProgramData/Microsoft/Windows/Start Menu/Programs/Five in a row.lnk|" ] ||
  fail "paths added to C: by the installers: $added"
removed=$(comm -23 "$state/paths-before" <(drive_c_paths))
[ -z "$removed" ] || fail "paths that the installers removed: $removed"
exit $failed
