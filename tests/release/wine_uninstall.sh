#!/usr/bin/env bash
# Uninstalls what wine_install.sh installed as a deployment tool does: by the
# command that the entry in the list of installed programs registers for a
# silent uninstall (QuietUninstallString), whose status it reads. While the
# game runs, that command ends with status 2 and leaves the installation
# whole; run again once the game has ended, it ends with 0 (under Wine 3010:
# see uninstall_outcome in wine_tools.sh) and nothing of the program is left:
# on C: the paths are the fresh prefix's again (once Wine has restarted), and
# Wine's registry names the program nowhere.
# Usage: wine_uninstall.sh SOURCE_DIR PREFIX STATE
set -euo pipefail
SOURCE_DIR=$1 PREFIX=$2 state=$3
. "$(dirname "$0")/wine_tools.sh"
failed=0
fail() { echo "$*" >&2; failed=1; }
[ -f "$state/paths-before" ] || { echo "no paths of the fresh prefix: did the install fail?" >&2; exit 1; }
start_xvfb
trap stop_wine_and_xvfb EXIT

mapfile -t uninstall < <(quiet_uninstall) || true
[ ${#uninstall[@]} -ge 3 ] || { echo "no silent uninstall registered as it should be" >&2; exit 1; }

start_game "$install_dir/fiveinarow.exe"
before=$(installation)
status=0
# Not wine_wait, which would wait for the game too.
"$SOURCE_DIR/tools/wine-run" "$PREFIX" "${uninstall[@]}" || status=$?
[ "$status" -eq 2 ] || fail "the silent uninstall, with the game running, ended with status $status, not 2"
after=$(installation)
[ "$after" = "$before" ] ||
  fail "the silent uninstall, with the game running, changed the installation: $(diff <(echo "$before") <(echo "$after"))"
close_game

status=0
wine_wait "${uninstall[@]}" || status=$?
wrong=$(uninstall_outcome "$status")
[ -z "$wrong" ] || fail "$wrong"
! reg_key_exists "$uninstall_key" || fail "the uninstall entry is left"

# Wine's restart (wineboot -r) deletes what was left to the next start.
wine_wait wineboot -r
added=$(comm -13 "$state/paths-before" <(drive_c_paths) || true)
[ -z "$added" ] || fail "left on C: after the uninstall and a restart: $added"
removed=$(comm -23 "$state/paths-before" <(drive_c_paths))
[ -z "$removed" ] || fail "removed from C: by the uninstall: $removed"
"$wineserver" -w  # the registry is on disk once the server has ended
left=$(grep -il 'five in a row\|fiveinarow' "$PREFIX"/*.reg || true)
[ -z "$left" ] || fail "the registry still names the program: $(grep -i 'five in a row\|fiveinarow' "$PREFIX"/*.reg)"
exit $failed
