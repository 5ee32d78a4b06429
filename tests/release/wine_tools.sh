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

# Runs a Windows program, waits until every program it started has ended (an
# uninstaller may hand over to a copy of itself and return at once), and
# returns the program's own status, not the wait's.
wine_wait() {
  local status=0
  "$SOURCE_DIR/tools/wine-run" "$PREFIX" "$@" || status=$?
  "$wineserver" -w
  return $status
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

# The installed game running, as a person has it open: started under Wine,
# and back once its window is there (up to a minute, as Wine may start slowly).
start_game() {  # program
  "$SOURCE_DIR/tools/wine-run" "$PREFIX" "$1" >/dev/null 2>&1 &
  game=$!
  if ! timeout 60 xdotool search --sync --name '^Graph window application$' >/dev/null; then
    if kill -0 "$game" 2>/dev/null; then
      echo "the game's window did not open within a minute" >&2
    else
      local status=0
      wait "$game" || status=$?
      echo "the game's window did not open: the game ended with status $status" >&2
    fi
    return 1
  fi
}
# Ends the game that start_game started, and only that: the Windows program
# runs as a child of the wine-run that the test began (wine execs into it), and
# other people's games on this machine are left alone. Wine's server ends with
# the prefix's last program.
kill_game() {
  [ -n "${game:-}" ] || return 0
  kill -KILL "$game" 2>/dev/null || true
  wait "$game" 2>/dev/null || true
  game=
}
# Closes it as a person does: taskkill without /f sends its window WM_CLOSE,
# after which the game ends with status 0. Waits a minute at most, and says
# what taskkill said when the game is still there.
close_game() {
  local status=0 said
  said=$("$SOURCE_DIR/tools/wine-run" "$PREFIX" taskkill /im fiveinarow.exe 2>&1) || true
  for _ in $(seq 600); do
    kill -0 "$game" 2>/dev/null || break
    sleep 0.1
  done
  if kill -0 "$game" 2>/dev/null; then
    echo "the game did not end within a minute of taskkill, which said: $said" >&2
    kill_game
    return 1
  fi
  wait "$game" || status=$?
  [ "$status" -eq 0 ] || { echo "the game, closed, ended with status $status" >&2; return 1; }
}
# What the installed program is as Wine sees it: every path under C: with its
# size (but in Temp, where an uninstaller copies itself to run), and its
# uninstall entry; the same before and after a step that fails.
installation() {
  (cd "$PREFIX/drive_c" && find . -path './users/*/Temp' -prune -o -printf '%p %s\n' | sort)
  reg_value "$uninstall_key" DisplayVersion
  reg_value "$uninstall_key" InstallLocation
}

# The silent uninstall that the uninstall entry registers (QuietUninstallString),
# as words for wine-run: the program, then the words after it. Wine quotes the
# program's path, which has spaces, and joins the words with one space each,
# which gives the command line back as registered.
quiet_uninstall() {
  local quiet program words
  quiet=$(reg_value "$uninstall_key" QuietUninstallString)
  [ "$quiet" = '"C:\Program Files\Five in a row\uninstall.exe" /S _?=C:\Program Files\Five in a row' ] ||
    { echo "QuietUninstallString: $quiet" >&2; return 1; }
  program=${quiet#\"}
  program=${program%%\"*}
  read -ra words <<<"${quiet#\""$program"\" }"
  printf '%s\n' "$program" "${words[@]}"
}
# What is wrong after a silent uninstall that ended with STATUS; nothing when it
# removed the program. Windows lets a program that runs be moved, not deleted:
# there the uninstaller moves itself to the user's Temp folder, to be deleted
# at the next start, and ends with 0, nothing left. Wine refuses to move it,
# so here the uninstaller takes its other way, as on Windows when Temp is on
# another drive: its own file and the folder go at the next start, and it ends
# with 3010 (seen as 194 here, the low 8 bits that a Linux process's status
# keeps). Read it before any other Wine program: tools/wine-run starts Wine's
# stopped server with a start of the prefix's Windows, which does what was
# left to the next start.
uninstall_outcome() {  # status
  [ ! -e "$shortcut" ] || echo "the shortcut is left"
  case $1 in
    0) [ ! -e "$install_dir" ] || echo "the silent uninstall ended with 0, and left: $(ls -A "$install_dir")" ;;
    194) [ "$(ls -A "$install_dir" 2>&1)" = uninstall.exe ] ||
           echo "the silent uninstall ended with 3010 (a restart finishes it), and left: $(ls -A "$install_dir" 2>&1)" ;;
    *) echo "the silent uninstall ended with status $1, not 0 (or 3010)" ;;
  esac
}
