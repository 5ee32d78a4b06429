# Shared by the installer's tests: a private Xvfb for Wine's windows, Wine in
# the tests' own prefix (tools/wine-run), and what the installer puts where.
# Sourced with SOURCE_DIR and PREFIX set.
wineserver=$(dirname "${FIVE_WINE:-/usr/lib/wine/wine64}")/wineserver
export WINEPREFIX=$PREFIX WINEDEBUG=-all LC_ALL=C
# Wine would mirror the Start-menu shortcut into this machine's own desktop
# menus (~/.local/share/applications): not in a test.
export WINEDLLOVERRIDES=winemenubuilder.exe=d
install_dir="$PREFIX/drive_c/Program Files/Five in a row"
shortcut="$PREFIX/drive_c/ProgramData/Microsoft/Windows/Start Menu/Programs/Five in a row.lnk"
uninstall_key='HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\fiveinarow'

start_xvfb() {
  local number_file
  number_file=$(mktemp)
  Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$number_file" 2>/dev/null &
  xvfb=$!
  until [ -s "$number_file" ]; do
    kill -0 $xvfb 2>/dev/null || { echo "Xvfb did not start" >&2; return 1; }
    sleep 0.05
  done
  export DISPLAY=":$(head -n 1 "$number_file")"
  rm -f "$number_file"
}
stop_wine_and_xvfb() {
  "$wineserver" -k 2>/dev/null || true
  "$wineserver" -w 2>/dev/null || true
  [ -z "${xvfb:-}" ] || { kill "$xvfb" 2>/dev/null; wait "$xvfb" 2>/dev/null || true; }
}

# Runs a Windows program and waits until every program it started has ended:
# an uninstaller hands over to a copy of itself and returns at once.
wine_wait() {
  "$SOURCE_DIR/tools/wine-run" "$PREFIX" "$@"
  "$wineserver" -w
}

# A value in Wine's registry, as reg.exe reads it back; empty when absent.
reg_value() {  # key name
  "$SOURCE_DIR/tools/wine-run" "$PREFIX" reg query "$1" /v "$2" 2>/dev/null |
    tr -d '\r' | sed -n "s/^ *$2 *REG_[A-Z_]* *//p"
}
reg_key_exists() {  # key
  "$SOURCE_DIR/tools/wine-run" "$PREFIX" reg query "$1" >/dev/null 2>&1
}

# Every path under C:, for comparing before and after.
drive_c_paths() {
  (cd "$PREFIX/drive_c" && find . | sort)
}
