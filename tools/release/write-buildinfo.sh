#!/usr/bin/env bash
# Writes a release's build-info on standard output, in the form of Debian's
# .buildinfo files (deb-buildinfo(5)): what the release was made from (its
# version, the commit and SOURCE_DATE_EPOCH), the SHA-256 and size of each of
# its files, where (the Debian release, the architecture, and the environment
# that tools/release.sh gives the builds, every other variable being cleared)
# and with what: the Debian
# package, at its exact version, of every program that makes the release's
# files and of every file that goes into them (compilers, linkers and their
# libraries, the headers and the shared libraries the package's dependencies
# are worked out from, zlib, NSIS's stubs, the archivers, the signing tools).
# The same machine gives the same text, whenever and wherever.
# Usage: write-buildinfo.sh VERSION COMMIT LINUX_PROGRAM FILES
#   FILES: the folder of the release's files (those of a release's names in it)
set -euo pipefail
[ $# -eq 4 ] || { echo "usage: $0 VERSION COMMIT LINUX_PROGRAM FILES" >&2; exit 2; }
version=$1 commit=$2 program=$3 files=$4
: "${SOURCE_DATE_EPOCH:?needs SOURCE_DATE_EPOCH}"
export LC_ALL=C

mingw=x86_64-w64-mingw32-g++
paths=()
add_programs() {
  local program path
  for program; do
    path=$(command -v "$program") || { echo "$0: no program $program" >&2; exit 1; }
    paths+=("$path")
  done
}
add_from() {  # compiler, then what it names with -print-prog-name= or -print-file-name=
  local cc=$1 what; shift
  for what; do paths+=("$("$cc" "$what")"); done
}
# The shell and text tools of the scripts (sed writes the read-me, sort and
# touch give the archives their order and times; tar and diff compare the
# sources with their archive), the builds and packaging.
add_programs bash sh sed grep awk find sort touch chmod sha256sum tar diff make cmake cpack pkg-config file perl \
  dpkg dpkg-shlibdeps dpkg-buildflags dpkg-parsechangelog ldconfig objdump strip gzip zip git makensis \
  osslsigncode gpg
# The Windows program: the cross compiler, its linker and resource compiler,
# and what it links in whole.
add_programs "$mingw" x86_64-w64-mingw32-gcc x86_64-w64-mingw32-ld x86_64-w64-mingw32-windres x86_64-w64-mingw32-ar
add_from "$mingw" -print-prog-name=cc1plus -print-prog-name=cc1 -print-file-name=libstdc++.a \
  -print-file-name=libgcc.a -print-file-name=libmingwex.a -print-file-name=libwinpthread.a
paths+=(/usr/share/mingw-w64/include/windows.h)
# The package's program and the icon tool: the host compiler, its libraries,
# and the libraries the program needs, whose versions its dependencies name.
add_programs gcc g++ ld ar
add_from g++ -print-prog-name=cc1plus -print-prog-name=collect2 -print-file-name=libstdc++.so \
  -print-file-name=libgcc.a -print-file-name=libc.so
paths+=(/usr/include/SDL2/SDL.h /usr/include/X11/Xlib.h /usr/include/linux/limits.h)
shared_library() { realpath -- "$(ldconfig -p | awk -v lib="$1" '$1 == lib && /x86-64/ { print $NF; exit }')"; }
needed=$(objdump -p "$program" | awk '$1 == "NEEDED" { print $2 }')
for lib in $needed; do
  paths+=("$(shared_library "$lib")")
done
# zlib, which compresses every PNG file of the Windows, Debian and web builds
# (tools/png): the icons' and the screenshots' bytes are its version's.
paths+=(/usr/include/zlib.h "$(shared_library libz.so.1)")
# The web site: emscripten, and the LLVM and Binaryen tools, node and the
# JavaScript parser that it runs (as its package names them), under python3.
add_programs em++ python3 node
web_tools=$(dpkg-query -W -f='${Depends}' emscripten | tr ',' '\n' | sed 's/[|(].*//; s/:any//; s/ //g')
# The installer: NSIS's stub, plug-ins and include files.
paths+=(/usr/share/nsis/Stubs/lzma-amd64-unicode /usr/share/nsis/Include/LogicLib.nsh)

# The packages of every path and of the file it leads to, as dpkg knows them
# (it lists the merged /usr's files under /bin and /lib too): asked at once.
forms() {  # path: the forms dpkg may know it by, as it is and as it leads to
  local form
  for form in "$(realpath -s -- "$1")" "$(realpath -- "$1")"; do echo "$form"; echo "${form#/usr}"; done
}
for path in "${paths[@]}"; do
  [ -e "$path" ] || { echo "$0: no $path" >&2; exit 1; }
done
owners=$(for path in "${paths[@]}"; do forms "$path"; done | sort -u |
  xargs -d '\n' dpkg-query -S -- 2>/dev/null | grep -v '^diversion' || true)
packages=$(
  for path in "${paths[@]}"; do
    found=
    while read -r form; do
      owner=$(awk -v path="$form" 'substr($0, index($0, ": ") + 2) == path { print; exit }' <<<"$owners")
      [ -z "$owner" ] || { echo "${owner%%: /*}" | sed 's/, /\n/g; s/:[a-z0-9]*$//mg'; found=1; }
    done < <(forms "$path")
    [ -n "$found" ] || { echo "$0: no Debian package holds $path" >&2; exit 1; }
  done
  tr ' ' '\n' <<<"$web_tools"
)
packages=$(sort -u <<<"$packages" | grep .)

. /etc/os-release
cat <<EOF
Format: 1.0
Source: fiveinarow
Version: $version
Commit: $commit
Source-Date-Epoch: $SOURCE_DATE_EPOCH
Checksums-Sha256:
EOF
(cd "$files" && for file in fiveinarow*; do
  case $file in *.buildinfo) continue ;; esac
  echo " $(sha256sum <"$file" | cut -d' ' -f1) $(stat -c %s -- "$file") $file"
done)
cat <<EOF
Build-Origin: Debian
Build-Release: $VERSION_ID ($VERSION_CODENAME)
Build-Architecture: $(dpkg --print-architecture)
Installed-Build-Depends:
EOF
# shellcheck disable=SC2086  # one name a line
dpkg-query -W -f='${Package} (= ${Version})\n' $packages | sort -u | sed 's/^/ /; $!s/$/,/'
# Each as deb-buildinfo(5) has it: the name, =, and the value in double quotes
# with backslashes and double quotes escaped.
echo "Environment:"
for var in GIT_CONFIG_GLOBAL GIT_CONFIG_NOSYSTEM LC_ALL PATH SOURCE_DATE_EPOCH TZ; do
  [ -z "${!var+set}" ] || printf ' %s="%s"\n' "$var" "$(sed 's/[\\"]/\\&/g' <<<"${!var}")"
done
