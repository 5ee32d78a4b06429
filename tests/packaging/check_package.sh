#!/usr/bin/env bash
# Checks the Debian package in FOLDER as a distribution would before lintian:
# its files (owned by root, with their modes: check_tree.sh), its control
# fields, a stripped program and the dependencies that dpkg-shlibdeps found.
# Usage: check_package.sh FOLDER LIST...
set -euo pipefail
here=$(dirname "$0")
. "$here/package_tools.sh"
deb=$(package_file "$1"); shift
failed=0
fail() { echo "$deb: $*" >&2; failed=1; }

not_root=$(dpkg-deb -c "$deb" | awk '$2 != "root/root"')
[ -z "$not_root" ] || fail "entries not owned by root: $not_root"

unpacked=$(mktemp -d)
trap 'rm -rf "$unpacked"' EXIT
dpkg-deb -x "$deb" "$unpacked"
[ -z "$(ls -A "$unpacked" | grep -vx usr)" ] || fail "files outside /usr: $(ls -A "$unpacked")"
"$here/check_tree.sh" "$unpacked/usr" "$@" || failed=1

field() { dpkg-deb -f "$deb" "$1"; }
[ "$(field Package)" = fiveinarow ] || fail "Package: $(field Package)"
[ "$(field Section)" = games ] || fail "Section: $(field Section)"
[ "$(field Priority)" = optional ] || fail "Priority: $(field Priority)"
[[ "$(field Maintainer)" =~ ^[^\<]+\ \<[^@]+@[^\>]+\>$ ]] || fail "Maintainer: $(field Maintainer)"
[ -n "$(field Description)" ] || fail "no Description"
# dpkg-shlibdeps names the C library with the least version the program needs;
# nothing else would.
depends=$(field Depends)
[[ $depends =~ libc6\ \(\>=\ [0-9] ]] || fail "Depends without a versioned libc6: $depends"
[[ $depends =~ libsdl2-2\.0-0 ]] || fail "Depends without SDL2: $depends"

sections=$(readelf -S --wide "$unpacked/usr/games/fiveinarow" | grep -oE '\] \.[A-Za-z0-9_.-]+' | cut -c3-)
for unneeded in .symtab .strtab .debug_info .comment; do
  ! grep -qx -- "$unneeded" <<<"$sections" || fail "the program keeps its $unneeded section"
done

# The changelog is gzip -n: no file name and no time in its header.
read -r flags t1 t2 t3 t4 < <(od -An -tu1 -j3 -N5 "$unpacked/usr/share/doc/fiveinarow/changelog.Debian.gz")
[ "$flags$t1$t2$t3$t4" = 00000 ] || fail "changelog.Debian.gz holds a name or a time"
exit $failed
