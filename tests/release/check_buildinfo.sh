#!/usr/bin/env bash
# Checks the release's build-info (fiveinarow-VERSION.buildinfo) in the form
# of deb-buildinfo(5): its version, the commit the release was made from (the
# one checked out in SOURCE_DIR) and that commit's time, the SHA-256 and size
# of every other file of the release in Checksums-Sha256, the Debian release
# and architecture of this machine, the environment as VAR="value" lines,
# and the package and exact version of each tool and library that makes the
# release's files (zlib, which compresses the PNG files, too): every one named
# below is there, and every version named is the one installed. (rebuild.sh
# checks that it names every program a rebuild runs.)
# Usage: check_buildinfo.sh SOURCE_DIR DIST VERSION
set -euo pipefail
source_dir=$1 dist=$2 version=$3
buildinfo=$dist/fiveinarow-$version.buildinfo
failed=0
fail() { echo "$*" >&2; failed=1; }
export LC_ALL=C
[ -f "$buildinfo" ] || { echo "no $buildinfo" >&2; exit 1; }
field() { sed -n "s/^$1: //p" "$buildinfo"; }

. /etc/os-release
for expected in "Format|1.0" "Source|fiveinarow" "Version|$version" \
    "Commit|$(git -C "$source_dir" rev-parse HEAD)" \
    "Source-Date-Epoch|$(git -C "$source_dir" log -1 --format=%ct)" \
    "Build-Origin|Debian" "Build-Release|$VERSION_ID ($VERSION_CODENAME)" \
    "Build-Architecture|$(dpkg --print-architecture)"; do
  [ "$(field "${expected%%|*}")" = "${expected#*|}" ] ||
    fail "${expected%%|*}: '$(field "${expected%%|*}")', not '${expected#*|}'"
done

# A multi-line field's lines, without their leading space.
lines() { awk -v name="$1:" '$1 == name { on = 1; next } /^[^ ]/ { on = 0 } on { sub(/^ /, ""); print }' "$buildinfo"; }

# Checksums-Sha256: each of the release's files but the build-info and SHA256SUMS, once, as it is.
expected=$(cd "$dist" && for file in *; do
  case $file in SHA256SUMS* | *.buildinfo) continue ;; esac
  echo "$(sha256sum <"$file" | cut -d' ' -f1) $(stat -c %s -- "$file") $file"
done)
[ "$(lines Checksums-Sha256)" = "$expected" ] ||
  fail "Checksums-Sha256 is not the release's files: $(diff <(lines Checksums-Sha256) <(echo "$expected"))"
# Environment: VAR="value" lines only, and the variables that tools/release.sh sets.
environment=$(lines Environment)
bad=$(grep -vE '^[A-Z_][A-Z0-9_]*="([^"\\]|\\.)*"$' <<<"$environment" || true)
[ -z "$bad" ] || fail "Environment lines not of the form VAR=\"value\": $bad"
for variable in 'LC_ALL="C"' 'TZ="UTC"' 'PATH="/usr/sbin:/usr/bin:/sbin:/bin"' \
    "SOURCE_DATE_EPOCH=\"$(git -C "$source_dir" log -1 --format=%ct)\"" 'GIT_CONFIG_GLOBAL="/dev/null"'; do
  grep -qxF "$variable" <<<"$environment" || fail "Environment has no $variable: $environment"
done
! grep -q '^Build-Environment:' "$buildinfo" || fail "the build-info has a Build-Environment field"

listed=$(lines Installed-Build-Depends | sed -n 's/^\([^ ]*\) (= \([^)]*\)),*$/\1 \2/p')
[ -n "$listed" ] || fail "the build-info names no package"
# Each version is the installed one.
while read -r package listed_version; do
  installed=$(dpkg-query -W -f='${Version}' "$package" 2>/dev/null || true)
  [ "$installed" = "$listed_version" ] || fail "$package: $listed_version in the build-info, ${installed:-none} installed"
done <<<"$listed"
# The tools that make the files, by the program or file that does it.
mingw=x86_64-w64-mingw32-g++
for tool in "$(command -v $mingw)" "$($mingw -print-prog-name=cc1plus)" "$(command -v x86_64-w64-mingw32-ld)" \
    "$(command -v x86_64-w64-mingw32-windres)" "$($mingw -print-file-name=libmingwex.a)" \
    "$(command -v g++)" "$(g++ -print-prog-name=cc1plus)" "$(command -v ld)" \
    "$(command -v em++)" "$(command -v node)" /usr/lib/llvm-14/bin/clang "$(command -v wasm-opt)" \
    "$(command -v makensis)" /usr/share/nsis/Stubs/lzma-amd64-unicode "$(command -v zip)" "$(command -v gzip)" \
    "$(command -v git)" "$(command -v cmake)" "$(command -v cpack)" "$(command -v dpkg-shlibdeps)" \
    "$(command -v osslsigncode)" "$(command -v gpg)" /usr/include/SDL2/SDL.h /usr/include/zlib.h \
    "$(ldconfig -p | awk '$1 == "libz.so.1" && /x86-64/ { print $NF; exit }')"; do
  file=$(realpath -- "$tool")
  package=$(dpkg-query -S -- "$file" 2>/dev/null || dpkg-query -S -- "${file#/usr}" 2>/dev/null) ||
    { fail "no package holds $tool"; continue; }
  package=${package%%: /*}
  package=${package%%:*}
  grep -q "^$package " <<<"$listed" || fail "$tool: its package $package is not in the build-info"
done
exit $failed
