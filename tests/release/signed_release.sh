#!/usr/bin/env bash
# A release signed with a throwaway key and certificate made here: an
# Authenticode key and self-signed certificate (openssl) and an OpenPGP key in
# a private GNUPGHOME, all in one temporary folder. tools/release.sh makes it
# into a folder whose path has spaces and that holds an earlier release (the
# unsigned one in DIST, and an older version's file), which it replaces, with
# variables in its environment that must not reach the builds: git's settings
# (a tar.umask, which would change the source archive), and compiler, packaging
# and archiver options. Then: osslsigncode verify
# accepts the program, the uninstaller stored in the installer and the
# installer, gpg --verify accepts SHA256SUMS.asc, the program without its
# signature is the unsigned release's, the other files are the unsigned
# release's (the build-info but for the signed files' checksums), and
# tools/check-release.sh, told the OpenPGP key with --key,
# passes on the signed release against the unsigned release's rebuild in
# REBUILD, having compared the program, uninstaller and installer without
# their signatures. No key is printed, copied or left anywhere. The signed
# release stays in STATE for signed_wine.sh, with the certificate.
# Usage: signed_release.sh SOURCE_DIR DIST REBUILD STATE
set -euo pipefail
source_dir=$1 dist=$2 rebuild=$3 state=$4
failed=0
fail() { echo "$*" >&2; failed=1; }
export LC_ALL=C
rm -rf "$state"
signed="$state/a signed release"
mkdir -p "$signed"

keys=$(mktemp -d "${TMPDIR:-/tmp}/fiveinarow-keys.XXXXXX")
export GNUPGHOME=$keys/gnupg
forget_keys() { gpgconf --kill all 2>/dev/null || true; rm -rf "$keys"; }
trap forget_keys EXIT
mkdir -m 700 "$GNUPGHOME"
gpg --batch --quiet --passphrase '' --quick-gen-key 'Five in a row test <test@example.invalid>' ed25519 sign 1d
fingerprint=$(gpg --batch --with-colons --list-secret-keys | awk -F: '$1 == "fpr" { print $10; exit }')
openssl req -x509 -newkey rsa:2048 -nodes -keyout "$keys/key.pem" -out "$keys/cert.pem" -days 2 \
  -subj "/CN=Five in a row test" 2>/dev/null
# Lines of the private keys, to look for afterwards.
secrets=("$(sed -n 2p "$keys/key.pem")" "$(gpg --batch --armor --export-secret-keys "$fingerprint" | sed -n 4p)")

# The earlier release: the unsigned one, and a file of an older version named in its SHA256SUMS.
cp "$dist"/* "$signed/"
echo "an older version's sources" >"$signed/fiveinarow-0.9.0.tar.gz"
(cd "$signed" && sha256sum fiveinarow-0.9.0.tar.gz >>SHA256SUMS)
cp "$keys/cert.pem" "$state/cert.pem"  # public: signed_wine.sh verifies the installed files with it
if ! SIGN_KEY=$keys/key.pem SIGN_CERT=$keys/cert.pem GPG_KEY=$fingerprint \
     GIT_CONFIG_PARAMETERS="'tar.umask=0077'" CXXFLAGS=-O0 LDFLAGS=-s EMCC_CFLAGS=-O0 \
     DEB_BUILD_OPTIONS=noopt FIVE_WEB_BUILD_DIR="$state/elsewhere" ZIPOPT=-0 GZIP=-1 \
     "$source_dir/tools/release.sh" "$signed" >"$state/release.log" 2>&1; then
  tail -n 20 "$state/release.log" >&2
  fail "the signed release failed"
fi
expected=$( (ls "$dist"; echo SHA256SUMS.asc) | sort | tr '\n' ' ')
[ "$(ls "$signed" | tr '\n' ' ')" = "$expected" ] ||
  fail "the signed release's folder holds $(ls "$signed" | tr '\n' ' '), not $expected"

name=$(basename "$dist"/fiveinarow-*.buildinfo .buildinfo)
setup=$name-windows-x64-setup.exe zip=$name-windows-x64.zip exe=$name-windows-x64/fiveinarow.exe
mkdir -p "$state/signed-zip" "$state/unsigned-zip"
unzip -q -d "$state/signed-zip" "$signed/$zip" "$exe"
unzip -q -d "$state/unsigned-zip" "$dist/$zip" "$exe"
# The uninstaller, as the installer stores it: the one that the release tool
# kept when makensis handed it over.
"$source_dir/tools/release/nsis-blocks.py" "$signed/$setup" "$state/blocks"
uninstaller=
for block in "$state/blocks"/*; do
  cmp -s "$block" "$source_dir/build-release/stage/uninstall.exe" && uninstaller=$block
done
[ -n "$uninstaller" ] || fail "the signed installer stores no uninstaller that the release tool kept"
for file in "$signed/$setup" "$state/signed-zip/$exe" ${uninstaller:+"$uninstaller"}; do
  osslsigncode verify -CAfile "$keys/cert.pem" -in "$file" >"$state/verify.log" 2>&1 ||
    fail "osslsigncode verify does not accept ${file##*/}: $(cat "$state/verify.log")"
done
gpg --batch --verify "$signed/SHA256SUMS.asc" "$signed/SHA256SUMS" 2>"$state/gpg.log" ||
  fail "gpg --verify does not accept SHA256SUMS.asc: $(cat "$state/gpg.log")"
for file in "$state/signed-zip/$exe" "$state/unsigned-zip/$exe"; do
  "$source_dir/tools/release/unsigned-pe.sh" "$file" "$file.unsigned"
done
cmp -s "$state/signed-zip/$exe.unsigned" "$state/unsigned-zip/$exe.unsigned" ||
  fail "fiveinarow.exe without its signature is not the unsigned release's"
cmp -s "$state/signed-zip/$exe" "$state/unsigned-zip/$exe" && fail "fiveinarow.exe is not signed"
for file in "$dist"/*; do
  case ${file##*/} in SHA256SUMS | "$setup" | "$zip" | "$name.buildinfo") ;; *)
    cmp -s "$file" "$signed/${file##*/}" || fail "${file##*/} differs from the unsigned release's" ;;
  esac
done
# The build-info differs from the unsigned one's in the checksums of the two signed files only.
changed=$( { diff "$dist/$name.buildinfo" "$signed/$name.buildinfo" || true; } | grep '^[<>]' | awk '{ print $1, $NF }' | sort | tr '\n' '|')
[ "$changed" = "< $setup|< $zip|> $setup|> $zip|" ] ||
  fail "the signed build-info differs otherwise than in the signed files' checksums: $changed"
if ! "$source_dir/tools/check-release.sh" --key "$fingerprint" --work "$rebuild" "$signed" >"$state/check.log" 2>&1; then
  cat "$state/check.log" >&2
  fail "tools/check-release.sh does not pass the signed release"
else
  for said in "a good signature by the key $fingerprint" "$zip: fiveinarow.exe is signed" \
      "$setup: uninstall.exe is signed" "$setup is signed"; do
    grep -qF "$said" "$state/check.log" || fail "check-release.sh did not say '$said': $(cat "$state/check.log")"
  done
fi

# No key anywhere: not printed, not in the release or the build, not left
# in the temporary folder, gpg's agent gone and the person's keyring untouched.
forget_keys
trap - EXIT
[ ! -e "$keys" ] || fail "the keys' folder is left"
for secret in "${secrets[@]}"; do
  [ ${#secret} -ge 40 ] || { fail "no line of a private key to look for: '$secret'"; continue; }
  left=$(grep -rlF -- "$secret" "$state" "$source_dir/build-release" 2>/dev/null || true)
  [ -z "$left" ] || fail "a private key is in $left"
done
! pgrep -f -- "$keys" >/dev/null || fail "a process of the throwaway keyring is left: $(pgrep -af -- "$keys")"
if [ -d "${HOME:-/nonexistent}/.gnupg" ]; then
  ! GNUPGHOME=$HOME/.gnupg gpg --batch --list-keys "$fingerprint" >/dev/null 2>&1 || fail "the key is in ~/.gnupg"
fi
exit $failed
