#!/usr/bin/env bash
# tools/check-release.sh writes nothing outside its folders, whatever a
# release's sources leave in the rebuild. Made-up releases of the version
# VERSION, signed by a throwaway OpenPGP key that is given with --key, whose
# files are the signed release's in SIGNED (made by signed_release.sh: its
# program, uninstaller and installer signed with Authenticode), and whose
# tools/release.sh leaves in the rebuild the stage that the check makes the
# zip and installer again from:
#  - as it should be: the check passes, having made them again around the
#    release's signed program and uninstaller;
#  - with the program a relative link that leads to a file of the rebuild's
#    from where the rebuild left it, but out of every folder of the check's
#    from one level higher (where the check used to copy it, and then wrote
#    the release's program through it);
#  - with the program's folder such a link, to a folder.
# Both links are refused, naming the link, and the files that they would
# lead to from one level higher (canaries, outside the check's folders) are
# untouched, as is everything else here outside the checks' work folders.
# Usage: hostile_rebuild.sh SOURCE_DIR DIST SIGNED VERSION WORK
#   DIST: the unsigned release, whose program, read-me and licence the
#   rebuild's stage holds
set -euo pipefail
source_dir=$1 dist=$2 signed=$3 version=$4 work=$5
failed=0
fail() { echo "$*" >&2; failed=1; }
export LC_ALL=C GIT_CONFIG_NOSYSTEM=1 GIT_CONFIG_GLOBAL=/dev/null
name=fiveinarow-$version
zip=$name-windows-x64.zip setup=$name-windows-x64-setup.exe portable=$name-windows-x64
rm -rf "$work"
mkdir -p "$work/checks" "$work/releases"
keys=$(mktemp -d "${TMPDIR:-/tmp}/fiveinarow-hostile-keys.XXXXXX")
export GNUPGHOME=$keys
forget_keys() { gpgconf --kill all 2>/dev/null || true; rm -rf "$keys"; }
trap forget_keys EXIT
gpg --batch --quiet --passphrase '' --quick-gen-key 'Five in a row hostile test <hostile@example.invalid>' ed25519 sign 1d
key=$(gpg --batch --with-colons --list-keys hostile@example.invalid | awk -F: '$1 == "fpr" { print $10; exit }')

# The made-up project's files: the signed release's zip and installer; the
# unsigned program, read-me and licence; the uninstaller that the signed
# installer stores (its block that is no file of the zip); the icon; and the
# release's own tools that make the zip and installer.
files=$work/project/files
mkdir -p "$files" "$work/project/tools/release" "$work/project/packaging/windows"
cp "$signed/$zip" "$signed/$setup" "$source_dir/build-release/windows/fiveinarow.ico" "$files/"
unzip -q -j -d "$files" "$dist/$zip"
unzip -q -j -d "$work/signed-zip" "$signed/$zip"
"$source_dir/tools/release/nsis-blocks.py" "$signed/$setup" "$work/blocks"
for block in "$work/blocks"/*; do
  [ "$(head -c 2 -- "$block" | tr -d '\000')" = MZ ] && ! cmp -s "$block" "$work/signed-zip/fiveinarow.exe" &&
    cp "$block" "$files/uninstall.exe"
done
[ -f "$files/uninstall.exe" ] || fail "the signed installer stores no uninstaller beside the program"
cp "$source_dir/tools/release"/{pack-windows,zip-folder,sign-pe,finalize-uninstaller}.sh "$work/project/tools/release/"
cp "$source_dir/packaging/windows/fiveinarow.nsi" "$work/project/packaging/windows/"
sed -n 's/^Source-Date-Epoch: //p' "$signed/$name.buildinfo" >"$files/epoch"

cat >"$work/project/tools/make-files.sh" <<EOF
#!/usr/bin/env bash
# Makes the made-up release of ARCHIVE into OUT.
set -euo pipefail
archive=\$1 out=\$2 files=\$(dirname "\$0")/../files
mkdir -p "\$out"
cp -- "\$archive" "\$out/$name.tar.gz"
cp -- "\$files/$zip" "\$files/$setup" "\$out/"
commit=\$( { gzip -dc "\$archive" || true; } | head -c 1024 | git get-tar-commit-id)
{
  printf 'Format: 1.0\nSource: fiveinarow\nVersion: $version\nCommit: %s\n' "\$commit"
  printf 'Source-Date-Epoch: %s\nChecksums-Sha256:\n' "\$(cat "\$files/epoch")"
  for file in "$name.tar.gz" "$zip" "$setup"; do
    echo " \$(sha256sum <"\$out/\$file" | cut -d' ' -f1) \$(stat -c %s -- "\$out/\$file") \$file"
  done
  printf 'Installed-Build-Depends:\n bash (= 5.2.15-2+b8)\n'
} >"\$out/$name.buildinfo"
(cd "\$out" && sha256sum -- * >SHA256SUMS.new && mv SHA256SUMS.new SHA256SUMS)
EOF
# In the rebuild (/build/sources/NAME), the stage as files/kind says: its
# links lead to /build/fiveinarow.exe and /build/portable from where they are.
cat >"$work/project/tools/release.sh" <<EOF
#!/usr/bin/env bash
# A made-up release tool: the release, and the stage the kind of this commit asks for.
# Usage: tools/release.sh --sources ARCHIVE OUT
set -euo pipefail
root=\$(cd "\$(dirname "\$0")/.." && pwd)
"\$root/tools/make-files.sh" "\$2" "\$3"
stage=\$root/build-release/stage
mkdir -p "\$stage" "\$root/build-release/windows"
cp "\$root/files/fiveinarow.ico" "\$root/build-release/windows/"
cp "\$root/files/uninstall.exe" "\$stage/"
case \$(cat "\$root/files/kind") in
  plain) mkdir "\$stage/$portable" && cp "\$root/files"/{fiveinarow.exe,README.txt,LICENSE.txt} "\$stage/$portable/" ;;
  program) mkdir "\$stage/$portable" && cp "\$root/files"/{README.txt,LICENSE.txt} "\$stage/$portable/" &&
    cp "\$root/files/fiveinarow.exe" /build/ && ln -s ../../../../../fiveinarow.exe "\$stage/$portable/fiveinarow.exe" ;;
  folder) mkdir /build/portable && cp "\$root/files"/{fiveinarow.exe,README.txt,LICENSE.txt} /build/portable/ &&
    ln -s ../../../../portable "\$stage/$portable" ;;
esac
EOF
chmod +x "$work/project/tools"/*.sh
git -C "$work/project" init -q
# The canaries: where the links lead from one level higher, for a check whose work folder is checks/N.
echo canary >"$work/checks/fiveinarow.exe"
mkdir "$work/checks/portable"
echo canary >"$work/checks/portable/fiveinarow.exe"
# Everything here but the checks' work folders and the releases, as it is:
# the folders by name (a check's work folder is made in checks/), the files by their size and time too.
snapshot() {
  (cd "$work" && find . -path './checks/[0-9]*' -prune -o -path ./releases -prune -o -type d -printf '%p\n' \
    -o -printf '%y %p %s %T@\n' | sort)
}

n=0
# The stage's kind, the status, and what the check says.
cases=(
  "plain|0|$name: its 5 files match a rebuild"
  "program|1|the rebuild's program (sources/$name/build-release/stage/$portable/fiveinarow.exe) is reached through a symbolic link: refused"
  "folder|1|the rebuild's program (sources/$name/build-release/stage/$portable/fiveinarow.exe) is reached through a symbolic link: refused"
)
for case in "${cases[@]}"; do
  IFS='|' read -r kind expected said <<<"$case"
  echo "$kind" >"$files/kind"
  git -C "$work/project" add -A
  git -C "$work/project" -c user.name=Someone -c user.email=someone@example.invalid commit -q -m "A made-up release, $kind"
  release=$work/releases/$kind
  git -C "$work/project" archive --format=tar --prefix="$name/" HEAD | gzip -n -9 >"$work/$name.tar.gz"
  "$work/project/tools/make-files.sh" "$work/$name.tar.gz" "$release"
  gpg --batch --yes --quiet --local-user "$key" --armor --detach-sign --output "$release/SHA256SUMS.asc" "$release/SHA256SUMS"
  before=$(snapshot)
  n=$((n + 1))
  status=0
  output=$("$source_dir/tools/check-release.sh" --key "$key" --work "$work/checks/$n" "$release" 2>&1) || status=$?
  what="a signed release whose rebuild leaves a $kind stage"
  [ "$status" -eq "$expected" ] || fail "$what: status $status, not $expected: $output"
  grep -qF -- "$said" <<<"$output" || fail "$what: the check does not say '$said': $output"
  left=$work/checks/$n/rebuild/sources/$name/build-release/stage/$portable
  case $kind in
    plain) grep -qF "$setup is signed: compared without its signature" <<<"$output" ||
             fail "$what: the installer was not made again around the signed files: $output" ;;
    program) [ -L "$left/fiveinarow.exe" ] || fail "$what: the rebuild left no link as its program" ;;
    folder) [ -L "$left" ] || fail "$what: the rebuild left no link as the program's folder" ;;
  esac
  [ "$(snapshot)" = "$before" ] || fail "$what: files changed outside the check's folder: $(diff <(echo "$before") <(snapshot))"
done
for canary in "$work/checks/fiveinarow.exe" "$work/checks/portable/fiveinarow.exe"; do
  echo canary | cmp -s - "$canary" || fail "$canary was written"
done
forget_keys
trap - EXIT
[ $failed -ne 0 ] || rm -rf "$work"
exit $failed
