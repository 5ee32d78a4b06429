#!/usr/bin/env bash
# Uninstalls what wine_install.sh installed, silently (/S) by the uninstaller
# that the list of installed programs names, and checks that nothing of it is
# left: on C: the paths are the fresh prefix's again, and Wine's registry
# names the program nowhere. First, while the game runs, the same silent
# uninstall changes nothing, and, run as an installer runs it to learn how it
# ended, fails with error level 2.
# Usage: wine_uninstall.sh SOURCE_DIR PREFIX STATE
set -euo pipefail
SOURCE_DIR=$1 PREFIX=$2 state=$3
. "$(dirname "$0")/wine_tools.sh"
failed=0
fail() { echo "$*" >&2; failed=1; }
[ -f "$state/paths-before" ] || { echo "no paths of the fresh prefix: did the install fail?" >&2; exit 1; }
start_xvfb
trap stop_wine_and_xvfb EXIT

uninstaller=$(reg_value "$uninstall_key" QuietUninstallString)
[ "$uninstaller" = '"C:\Program Files\Five in a row\uninstall.exe" /S' ] ||
  fail "QuietUninstallString: $uninstaller"

start_game "$install_dir/fiveinarow.exe"
before=$(installation)
# As the list of installed programs runs it: the uninstaller hands over to a
# copy of itself in Temp (Un_A.exe) and ends at once with status 0, as NSIS's
# uninstallers do; the copy ends by itself, seeing the game.
"$SOURCE_DIR/tools/wine-run" "$PREFIX" "$install_dir/uninstall.exe" /S || fail "the uninstaller's start failed"
# Wine's tasklist lists nothing, but each Windows program is a process here
# that shows its Windows path.
for _ in $(seq 600); do
  pgrep -f -i 'un_a\.exe' >/dev/null || break
  sleep 0.1
done
! pgrep -f -i 'un_a\.exe' >/dev/null || fail "the uninstaller's copy did not end, with the game running"
[ "$(installation)" = "$before" ] || fail "the uninstaller, with the game running, changed the installation"
# As an installer runs it: a copy of it, waited for, told the folder with _?=,
# which NSIS takes to the end of the command line, unquoted. Wine would quote
# one argument with spaces, so the folder goes as words, which it joins with spaces.
mkdir -p "$state/uninstaller"
cp "$install_dir/uninstall.exe" "$state/uninstaller/"
status=0
"$SOURCE_DIR/tools/wine-run" "$PREFIX" "$state/uninstaller/uninstall.exe" /S '_?=C:\Program' 'Files\Five' in a row ||
  status=$?
[ "$status" -eq 2 ] || fail "the uninstaller, with the game running, ended with status $status, not 2"
[ "$(installation)" = "$before" ] || fail "the uninstaller, run in place with the game running, changed the installation"
close_game

wine_wait "$install_dir/uninstall.exe" /S || fail "the uninstaller ended with status $?"

# NSIS's uninstaller runs from a copy of itself in the user's Temp folder,
# which Windows deletes at its next start; Wine does on wineboot -r, and
# leaves its folder, empty.
wine_wait wineboot -r
added=$(comm -13 "$state/paths-before" <(drive_c_paths) | grep -v '^\./users/[^/]*/Temp/~nsu[^/]*\.tmp$' || true)
[ -z "$added" ] || fail "left on C: after the uninstall: $added"
removed=$(comm -23 "$state/paths-before" <(drive_c_paths))
[ -z "$removed" ] || fail "removed from C: by the uninstall: $removed"
! reg_key_exists "$uninstall_key" || fail "the uninstall entry is left"
"$wineserver" -w  # the registry is on disk once the server has ended
left=$(grep -il 'five in a row\|fiveinarow' "$PREFIX"/*.reg || true)
[ -z "$left" ] || fail "the registry still names the program: $(grep -i 'five in a row\|fiveinarow' "$PREFIX"/*.reg)"
exit $failed
