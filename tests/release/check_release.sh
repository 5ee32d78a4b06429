#!/usr/bin/env bash
# Checks a release as tools/release.sh makes it: the files it holds and their
# checksums, the portable zip's files with Windows' line ends, and the
# project's version (given from CMake) in every place that names one: the
# program's and the installer's version resources, the package, its AppStream
# release entry and manual page, the sources, the web page, and the
# build-info. The uninstall entry's version is read back by
# wine_install.sh. The package's Installed-Size is the one dpkg-gencontrol
# gives its files.
# Usage: check_release.sh DIST VERSION
set -euo pipefail
dist=$1 version=$2
name=fiveinarow-$version
failed=0
fail() { echo "$*" >&2; failed=1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export LC_ALL=C

wanted="SHA256SUMS $name-windows-x64-setup.exe $name-windows-x64.zip $name.tar.gz $name.buildinfo
        fiveinarow_$version-1_amd64.deb $name-web.zip"
[ "$(ls "$dist" | sort | tr '\n' ' ')" = "$(tr -s ' \n' '\n' <<<"$wanted" | sort | tr '\n' ' ')" ] ||
  fail "the release holds $(ls "$dist" | tr '\n' ' '), not $wanted"
(cd "$dist" && sha256sum --quiet -c SHA256SUMS) || fail "SHA256SUMS does not match"
[ "$(awk '{print $2}' "$dist/SHA256SUMS" | sort | tr '\n' ' ')" = "$(ls "$dist" | grep -vx SHA256SUMS | sort | tr '\n' ' ')" ] ||
  fail "SHA256SUMS covers $(awk '{print $2}' "$dist/SHA256SUMS" | tr '\n' ' ')"

# The portable program: one folder of three files, the text ones in CR LF.
zip=$dist/$name-windows-x64.zip
entries=$(unzip -Z1 "$zip" | tr '\n' ' ')
[ "$entries" = "$name-windows-x64/LICENSE.txt $name-windows-x64/README.txt $name-windows-x64/fiveinarow.exe " ] ||
  fail "the portable zip holds $entries"
(cd "$work" && unzip -q "$zip")
for text in README.txt LICENSE.txt; do
  file=$work/$name-windows-x64/$text
  [ -s "$file" ] || fail "$text is empty"
  # Every line ends in CR LF: no LF without a CR before it, and no CR alone.
  [ "$(tr -cd '\n' <"$file" | wc -c)" = "$(grep -c $'\r$' "$file")" ] || fail "$text has lines without CR LF"
  [ "$(tr -cd '\r' <"$file" | wc -c)" = "$(tr -cd '\n' <"$file" | wc -c)" ] || fail "$text has a CR that ends no line"
done
grep -q "^Five in a row $version"$'\r$' "$work/$name-windows-x64/README.txt" || fail "README.txt names no version $version"

# The version resources of the program and of the installer, as windres reads them back.
windres=x86_64-w64-mingw32-windres
IFS=. read -r major minor patch <<<"$version"
for exe in "$work/$name-windows-x64/fiveinarow.exe" "$dist/$name-windows-x64-setup.exe"; do
  resources=$("$windres" -i "$exe" -O rc)
  for line in " FILEVERSION $major, $minor, $patch, 0" " PRODUCTVERSION $major, $minor, $patch, 0" \
              "      VALUE \"FileVersion\", \"$version\"" "      VALUE \"ProductVersion\", \"$version\""; do
    grep -qxF "$line" <<<"$resources" || fail "$(basename "$exe"): no version resource line '$line'"
  done
done

# The program's header holds no link time (the release would still be the
# same twice, as the linker then takes SOURCE_DATE_EPOCH, but no other build would).
stamp=$(x86_64-w64-mingw32-objdump -p "$work/$name-windows-x64/fiveinarow.exe" | sed -n 's/^Time\/Date[[:space:]]*//p')
[ "$stamp" = "Thu Jan  1 00:00:00 1970" ] || fail "fiveinarow.exe holds a link time: $stamp"

# The package, and its metadata and manual page.
deb=$dist/fiveinarow_$version-1_amd64.deb
[ "$(dpkg-deb -f "$deb" Version)" = "$version-1" ] || fail "the package's Version is $(dpkg-deb -f "$deb" Version)"
dpkg-deb -x "$deb" "$work/deb"
release=$(grep -o -m1 '<release version="[^"]*"' "$work/deb/usr/share/metainfo/io.github.fiveinarow.metainfo.xml")
[ "$release" = "<release version=\"$version\"" ] || fail "the metainfo's latest release: $release"
th=$(zcat "$work/deb/usr/share/man/man6/fiveinarow.6.gz" | grep -m1 '^\.TH')
[[ $th == *"\"fiveinarow $version\""* ]] || fail "the manual page's title: $th"
# dpkg-gencontrol, as a Debian package's build runs it, on the package's files.
mkdir -p "$work/source/debian"
mv "$work/deb" "$work/source/debian/fiveinarow"
printf 'Source: fiveinarow\nMaintainer: %s\n\nPackage: fiveinarow\nArchitecture: any\nDescription: %s\n' \
  "$(dpkg-deb -f "$deb" Maintainer)" "$(dpkg-deb -f "$deb" Description | head -n 1)" >"$work/source/debian/control"
cp "$(dirname "$0")/../../packaging/changelog" "$work/source/debian/changelog"
size=$(cd "$work/source" && dpkg-gencontrol -Pdebian/fiveinarow -O 2>/dev/null | sed -n 's/^Installed-Size: //p')
[ -n "$size" ] && [ "$(dpkg-deb -f "$deb" Installed-Size)" = "$size" ] ||
  fail "the package's Installed-Size is $(dpkg-deb -f "$deb" Installed-Size), and dpkg-gencontrol gives its files ${size:-nothing}"

# The sources: one folder named for the version, whose CMake project is of it.
top=$(tar -tzf "$dist/$name.tar.gz" | cut -d/ -f1 | sort -u | tr '\n' ' ')
[ "$top" = "$name " ] || fail "the sources' archive has the folders $top"
tar -xzf "$dist/$name.tar.gz" -C "$work" "$name/CMakeLists.txt"
grep -q "^project(fiveinarow VERSION $version " "$work/$name/CMakeLists.txt" || fail "the sources are of another version"

unzip -p "$dist/$name-web.zip" '*.html' | grep -qF "$version" || fail "the web page names no version $version"
[ "$(sed -n 's/^Version: //p' "$dist/$name.buildinfo")" = "$version" ] || fail "the build-info names another version"
exit $failed
