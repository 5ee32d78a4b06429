#!/usr/bin/env bash
# The signed release's installer (from signed_release.sh) installs and
# uninstalls silently under Wine, as the unsigned one does: in the tests'
# prefix, which wine_uninstall.sh has left as fresh, it puts the signed
# program and a signed uninstaller in place (both verified against the
# throwaway certificate that signed_release.sh keeps in SIGNED_STATE) with its
# uninstall entry, and the registered silent uninstall takes them away again.
# Usage: signed_wine.sh SIGNED_STATE VERSION SOURCE_DIR PREFIX
set -euo pipefail
signed_state=$1 version=$2 SOURCE_DIR=$3 PREFIX=$4
signed="$signed_state/a signed release"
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
# Signed as the program and the installer are, by the same certificate.
for file in "$install_dir/uninstall.exe" "$install_dir/fiveinarow.exe"; do
  osslsigncode verify -CAfile "$signed_state/cert.pem" -in "$file" >"$signed_state/verify-installed.log" 2>&1 ||
    fail "the installed ${file##*/} carries no signature of the release's certificate: $(cat "$signed_state/verify-installed.log")"
done
mapfile -t uninstall < <(quiet_uninstall) || true
[ ${#uninstall[@]} -ge 3 ] || { echo "no silent uninstall registered as it should be" >&2; exit 1; }
status=0
wine_wait "${uninstall[@]}" || status=$?
wrong=$(uninstall_outcome "$status")
[ -z "$wrong" ] || fail "the signed release's uninstall: $wrong"
! reg_key_exists "$uninstall_key" || fail "the uninstall entry is left"
wine_wait wineboot -r
[ ! -e "$install_dir" ] || fail "left after the uninstall and a restart: $(ls -A "$install_dir")"
exit $failed
