#!/usr/bin/env bash
# Checks a release of the game as anyone who downloaded it can, on Debian 12.
# Run it from a clone of the project or an install of it that you trust,
# never from the download: nothing of the release runs before its sources
# are vouched for.
#  1. Its files against SHA256SUMS (none changed, missing or added), and
#     against the build-info's Checksums-Sha256. Every file of the release is
#     a regular one, and every name a release's (no folder, no control
#     character): a symbolic link, a device, '../' or a line that sha256sum
#     would read otherwise is refused before anything is read through it.
#  2. Who vouches for its sources, one of: the build-info's commit is one that
#     a branch or tag of the clone this runs from reaches, and git archive of
#     it is the source archive; or SHA256SUMS.asc is a good signature by the
#     key you name (--key), a key neither revoked nor expired. The signer's
#     fingerprint is always shown. With neither, it stops here with status 1,
#     having run nothing of the release.
#  3. A rebuild: its own install step installs the build tools, then the
#     release's tools/release.sh makes the release again from the source
#     archive, in tools/release/sandbox.sh (bubblewrap: no network, no root,
#     the system read-only, nothing but its own folder to write in).
#  4. Every file compared byte for byte with the rebuild's: the programs,
#     packages, archives and site. Signed Windows files are compared without
#     their signatures (tools/release/unsigned-pe.sh), and their zip and
#     installer made again, in the sandbox, around the release's own signed
#     program and uninstaller; unsigned ones as they are. What the rebuild
#     made is read only as plain files of its folder, never through a link.
#     The build-info is no artifact: where its package versions
#     differ from the rebuild's, they are listed as notes, and as the likely
#     cause when a file differs.
# Exit status: 0 when every file matches, 1 when anything does not or nothing
# vouches for the sources, 2 on wrong use.
# Usage: tools/check-release.sh [--key FINGERPRINT|FILE] [--work FOLDER] DIST
#   --key: the OpenPGP key that must have signed SHA256SUMS: its full
#   fingerprint (a key in your keyring), or a file that holds it.
#   --work FOLDER: the rebuild is made (and kept) there, for a look at what
#   differs; one already there of the same source archive is used again.
set -euo pipefail
shopt -s nullglob dotglob
usage() { echo "usage: $0 [--key FINGERPRINT|FILE] [--work FOLDER] DIST"; }
wrong_use() { echo "$0: $*" >&2; usage >&2; exit 2; }
for arg; do
  case $arg in -h | --help) usage; exit 0 ;; esac
done
work= key= work_given=
while [ $# -gt 0 ]; do
  case $1 in
    --work) [ $# -ge 2 ] || wrong_use "--work needs a folder"; work=$2 work_given=1; shift 2 ;;
    --key) [ $# -ge 2 ] || wrong_use "--key needs a fingerprint or a file"; key=$2; shift 2 ;;
    -*) wrong_use "no option $1" ;;
    *) break ;;
  esac
done
[ $# -eq 1 ] || wrong_use "give one folder, the release's"
[ -d "$1" ] || { echo "$0: no folder $1" >&2; exit 2; }
# The work folder is this tool's alone: one that holds anything else, an empty
# name, or a symbolic link however written, is refused and left as it is.
if [ -n "$work_given" ]; then
  given=$work
  [ -n "$given" ] || { echo "$0: will not use an empty name as the work folder" >&2; exit 2; }
  work=$(realpath -m -s -- "$given")
  [ ! -L "$work" ] || { echo "$0: will not use $given: it is a symbolic link" >&2; exit 2; }
  work=$(realpath -m -- "$work")
  if [ -e "$work" ] && { [ ! -d "$work" ] || [ -n "$(ls -A -- "$work")" ]; } && [ ! -f "$work/.check-release" ]; then
    echo "$0: will not use $given: it holds files, and no rebuild of this tool's; give a new or empty folder" >&2
    exit 2
  fi
fi
fingerprint= key_file=
if [ -f "$key" ]; then
  key_file=$(realpath -- "$key")
elif [[ ${key// /} =~ ^[0-9A-Fa-f]{40}$ ]]; then
  fingerprint=${key// /}
  fingerprint=${fingerprint^^}
elif [ -n "$key" ]; then
  wrong_use "--key $key is neither a file nor a key's full fingerprint (40 hexadecimal digits)"
fi
dist=$(realpath -- "$1")
tools=$(cd "$(dirname "$0")" && pwd)
export LC_ALL=C
"$tools/install-deps.sh" check-release
# Written out whole and without links, as every path below it is compared so.
temp=$(realpath -- "$(mktemp -d)")
cleanup() { rm -rf "$temp"; }
trap cleanup EXIT
failed=0
fail() { echo "$*" >&2; failed=1; }
note() { echo "note: $*" >&2; }
# TEXT as it can be read in a message: a CR as ^M, a tab as ^I, a newline as ^J.
shown() { printf '%s' "$1" | cat -vT | sed -z 's/\n/^J/g'; }
# A name that a release's file can have: in its folder, with no control
# character, no leading dash or dot, and nothing that sha256sum escapes.
release_name() { [[ $1 =~ ^[A-Za-z0-9][A-Za-z0-9._+~-]*$ ]]; }

echo "== checksums" >&2
# Only regular files: nothing of the release leads elsewhere.
for entry in "$dist"/*; do
  if [ -L "$entry" ] || [ ! -f "$entry" ]; then
    fail "$(shown "${entry##*/}"): $(stat -c %F -- "$entry"), not a regular file: a release holds files only"
  fi
done
[ $failed -eq 0 ] || { echo "the release holds other things than files: nothing read" >&2; exit 1; }
[ -f "$dist/SHA256SUMS" ] || { echo "$dist holds no SHA256SUMS" >&2; exit 1; }
# Each line as sha256sum writes it, which sha256sum -c --strict reads the same way.
declare -A listed=()
while IFS= read -r line || [ -n "$line" ]; do
  if ! [[ $line =~ ^([0-9a-f]{64})\ [\ *](.*)$ ]] || ! release_name "${BASH_REMATCH[2]}"; then
    fail "SHA256SUMS: the line '$(shown "$line")' is not a SHA-256 and a release's file name, as sha256sum writes them"
    continue
  fi
  sum=${line:0:64} name=${line:66}
  [ -z "${listed[$name]:-}" ] || { fail "SHA256SUMS names $name twice"; continue; }
  listed[$name]=1
  if [ ! -f "$dist/$name" ]; then
    fail "$name: missing (SHA256SUMS names it)"
  elif [ "$(sha256sum <"$dist/$name" | cut -d' ' -f1)" != "$sum" ]; then
    fail "$name: changed (its SHA-256 is not the one in SHA256SUMS)"
  fi
done <"$dist/SHA256SUMS"
for entry in "$dist"/*; do
  name=${entry##*/}
  case $name in SHA256SUMS | SHA256SUMS.asc) continue ;; esac
  [ -n "${listed[$name]:-}" ] || fail "$(shown "$name"): added (SHA256SUMS does not name it)"
done
[ $failed -eq 0 ] || { echo "the release does not match its SHA256SUMS: nothing rebuilt" >&2; exit 1; }
buildinfos=("$dist"/fiveinarow-*.buildinfo)
[ ${#buildinfos[@]} -eq 1 ] || { echo "the release holds ${#buildinfos[@]} build-infos, not one" >&2; exit 1; }
buildinfo=${buildinfos[0]}
field() { sed -n "s/^$1: //p" "$2"; }
# A multi-line field's lines, without their leading space.
lines() { awk -v name="$1:" '$1 == name { on = 1; next } /^[^ ]/ { on = 0 } on { sub(/^ /, ""); print }' "$2"; }
version=$(field Version "$buildinfo") commit=$(field Commit "$buildinfo")
name=fiveinarow-$version
[ "$buildinfo" = "$dist/$name.buildinfo" ] ||
  { echo "${buildinfo##*/} is of version '$(shown "$version")'" >&2; exit 1; }
# Checksums-Sha256 names each of the release's other files, with its size,
# by the same names as SHA256SUMS.
declare -A covered=()
while IFS= read -r line; do
  file=
  [[ $line =~ ^([0-9a-f]{64})\ ([0-9]+)\ (.*)$ ]] && sum=${BASH_REMATCH[1]} size=${BASH_REMATCH[2]} file=${BASH_REMATCH[3]}
  if [ -z "$file" ] || ! release_name "$file"; then
    fail "the build-info's Checksums-Sha256: the line '$(shown "$line")' is not a SHA-256, a size and a release's file name"
    continue
  fi
  [ -z "${covered[$file]:-}" ] || { fail "the build-info's Checksums-Sha256 names $file twice"; continue; }
  covered[$file]=1
  if [ ! -f "$dist/$file" ]; then fail "$file: missing (the build-info's Checksums-Sha256 names it)"
  elif [ "$(sha256sum <"$dist/$file" | cut -d' ' -f1) $(stat -c %s -- "$dist/$file")" != "$sum $size" ]; then
    fail "$file: not the file that the build-info's Checksums-Sha256 names"
  fi
done < <(lines Checksums-Sha256 "$buildinfo")
for entry in "$dist"/*; do
  file=${entry##*/}
  case $file in SHA256SUMS | SHA256SUMS.asc | "${buildinfo##*/}") continue ;; esac
  [ -n "${covered[$file]:-}" ] || fail "$file: the build-info's Checksums-Sha256 does not name it"
done
[ $failed -eq 0 ] || { echo "the release does not match its build-info: nothing rebuilt" >&2; exit 1; }

echo "== signature" >&2
asc=$dist/SHA256SUMS.asc
signed_by=
# gpg works in a keyring of this check's own: only the key given is in it.
yours=${GNUPGHOME:-${HOME:-/nonexistent}/.gnupg}
export GNUPGHOME=$temp/gnupg
mkdir -m 700 "$GNUPGHOME"
if [ -n "$fingerprint" ]; then
  GNUPGHOME=$yours gpg --batch --export -- "$fingerprint" >"$temp/trusted.gpg" 2>/dev/null || true
  [ -s "$temp/trusted.gpg" ] ||
    { echo "$0: your keyring holds no key $fingerprint: import it first, or give its file with --key" >&2; exit 2; }
elif [ -n "$key_file" ]; then
  gpg --batch --quiet --import -- "$key_file" 2>/dev/null || true
  gpg --batch --export >"$temp/trusted.gpg"
  [ -s "$temp/trusted.gpg" ] || { echo "$0: $key holds no OpenPGP key" >&2; exit 2; }
fi
if [ -f "$asc" ]; then
  # Who made it, as the signature itself says: shown whether or not it is checked.
  packets=$(gpg --batch --list-packets -- "$asc" 2>/dev/null || true)
  issuer=$( { sed -n 's/.*issuer fpr v[0-9] \([0-9A-F]*\).*/\1/p' <<<"$packets"
              sed -n 's/.*:signature packet: .* keyid \([0-9A-F]*\).*/\1/p' <<<"$packets"; } | awk 'NR == 1')
  if [ -n "$key" ]; then
    status=$(gpgv --keyring "$temp/trusted.gpg" --status-fd 1 -- "$asc" "$dist/SHA256SUMS" 2>/dev/null) || true
    # gpgv says VALIDSIG, and ends with 0, for a revoked or expired key's
    # signature too: only GOODSIG is a key's in good standing.
    valid=$(awk '$2 == "VALIDSIG" { print $3, $NF, $6; exit }' <<<"$status")
    read -r signer primary until <<<"$valid" || true
    standing=$(awk '$2 ~ /^(REVKEYSIG|EXPKEYSIG|EXPSIG)$/ { print $2; exit }' <<<"$status")
    day() { date -u -d "@$1" +%F 2>/dev/null || echo "$1"; }
    refused=
    if [ -z "$valid" ] || { [ -n "$fingerprint" ] && [ "$signer" != "$fingerprint" ] && [ "$primary" != "$fingerprint" ]; }; then
      refused="made by the key ${issuer:-(none named)}; not a good signature by the key given ($key)"
    elif [ "$standing" = REVKEYSIG ]; then
      refused="made by the key $primary, the key given, which is revoked: a revoked key vouches for nothing"
    elif [ "$standing" = EXPKEYSIG ]; then
      expiry=$(awk '$2 == "KEYEXPIRED" { print $3; exit }' <<<"$status")
      refused="made by the key $primary, the key given, which expired${expiry:+ on $(day "$expiry")}: an expired key vouches for nothing (one still in use has a later expiry: import it again)"
    elif [ "$standing" = EXPSIG ]; then
      refused="made by the key $primary, the key given, a signature that expired${until:+ on $(day "$until")}: an expired signature vouches for nothing"
    elif ! grep -q '^\[GNUPG:\] GOODSIG ' <<<"$status"; then
      refused="made by the key $primary; not a good signature by the key given ($key)"
    fi
    if [ -n "$refused" ]; then
      echo "SHA256SUMS.asc: $refused" >&2
      echo "$name: its signature is not the one you trust: nothing rebuilt" >&2
      exit 1
    fi
    signed_by=$primary
    echo "SHA256SUMS.asc: a good signature by the key $primary (signing key $signer), the key given" >&2
  else
    echo "SHA256SUMS.asc: made by the key ${issuer:-(none named)}; not checked: name the key you trust with --key" >&2
  fi
elif [ -n "$key" ]; then
  echo "no SHA256SUMS.asc: the release is not signed, and --key asks for a signature: nothing rebuilt" >&2
  exit 1
else
  echo "no SHA256SUMS.asc: the checksums are not signed" >&2
fi

echo "== sources" >&2
archive=$dist/$name.tar.gz
[ -f "$archive" ] || { echo "$name.tar.gz: missing: there is nothing to rebuild from" >&2; exit 1; }
tar_of() { gzip -dc -- "$1" 2>/dev/null || true; }
archive_commit=$(tar_of "$archive" | head -c 1024 | git get-tar-commit-id) || archive_commit=
[ "$archive_commit" = "$commit" ] ||
  fail "$name.tar.gz: the sources are of commit ${archive_commit:-(none named)}; the build-info names $commit"
[ $failed -eq 0 ] || { echo "the sources are not the build-info's: nothing rebuilt" >&2; exit 1; }
anchor=
clone=$(git -C "$tools" rev-parse --show-toplevel 2>/dev/null || true)
# The clone vouches for a commit that its branches or tags reach, the
# project's own: not for one that is only in its store (fetched to look at a
# change, say). A tag names it best, then the branch checked out, another
# branch, and a remote-tracking one.
held= reached_by=
if [ -n "$clone" ] && git -C "$clone" cat-file -e "$commit^{commit}" 2>/dev/null; then
  held=1
  current=$(git -C "$clone" symbolic-ref -q HEAD || true)
  ref=$(git -C "$clone" for-each-ref --contains "$commit" --format='%(refname) %(symref)' refs/tags refs/heads refs/remotes |
    awk -v current="$current" 'NF == 1 {
        rank = $1 ~ /^refs\/tags\// ? 0 : $1 == current ? 1 : $1 ~ /^refs\/heads\// ? 2 : 3
        if (!(rank in best)) best[rank] = $1
      }
      END { for (rank = 0; rank < 4; rank++) if (rank in best) { print best[rank]; exit } }')
  case $ref in
    refs/tags/*) reached_by="its tag ${ref#refs/tags/}" ;;
    refs/heads/*) reached_by="its branch ${ref#refs/heads/}" ;;
    refs/remotes/*) reached_by="its remote-tracking branch ${ref#refs/remotes/}" ;;
  esac
fi
if [ -n "$reached_by" ]; then
  if ! git -C "$clone" archive --format=tar --prefix="$name/" "$commit" | cmp -s - <(tar_of "$archive"); then
    fail "$name.tar.gz: holds other sources than commit $commit of $clone"
  elif ! git -C "$clone" archive --format=tar --prefix="$name/" "$commit" | gzip -n -9 | cmp -s - "$archive"; then
    fail "$name.tar.gz: the sources of commit $commit, but compressed otherwise than gzip -n -9 does here"
  else
    anchor="commit $commit of the clone $clone, which $reached_by reaches"
  fi
  [ $failed -eq 0 ] || { echo "the sources are not the build-info's: nothing rebuilt" >&2; exit 1; }
fi
if [ -z "$anchor" ] && [ -n "$signed_by" ]; then
  anchor="SHA256SUMS.asc, signed by the key $signed_by"
fi
if [ -z "$anchor" ]; then
  {
    echo "nothing vouches for the sources of $name, so nothing of it is run:"
    if [ -n "$held" ]; then
      echo "  the clone $clone holds commit $commit, but none of its branches or tags reaches it, so it is not the project's;"
    elif [ -n "$clone" ]; then echo "  the clone $clone holds no commit $commit (git fetch brings it, if it is the project's);"
    else echo "  this tool runs from no clone of the project, which could hold commit $commit;"; fi
    if [ -f "$asc" ]; then echo "  SHA256SUMS.asc is not checked: give the key you trust, --key FINGERPRINT or --key FILE."
    else echo "  the release has no SHA256SUMS.asc, which a key you trust (--key) could check."; fi
  } >&2
  exit 1
fi
echo "$name.tar.gz: vouched for by $anchor" >&2

echo "== rebuild" >&2
if [ -n "$work" ]; then
  mkdir -p "$work"
  touch "$work/.check-release"
else
  work=$temp/work
  mkdir "$work"
fi
rebuild=$work/rebuild
sources=$rebuild/sources/$name rebuilt=$rebuild/rebuilt
sandbox() { "$tools/release/sandbox.sh" "$rebuild" "$@" >>"$work/rebuild.log" 2>&1; }
sum=$(sha256sum <"$archive" | cut -d' ' -f1)
if [ "$(cat "$work/sources.sha256" 2>/dev/null)" = "$sum" ] && [ -f "$rebuilt/SHA256SUMS" ]; then
  echo "the rebuild in $work is of the same sources: used again" >&2
else
  rm -rf "$rebuild" "$work/sources.sha256" "$work/rebuild.log"
  mkdir -p "$rebuild/input" "$rebuild/home"
  cp -- "$archive" "$rebuild/input/"
  echo "rebuilding $name in $rebuild, in a sandbox (minutes; the log: $work/rebuild.log)" >&2
  # Unsigned: the keys of whoever runs this are not the release's.
  if ! sandbox bash -c 'mkdir sources && tar -xzf "input/$1.tar.gz" -C sources &&
         exec "sources/$1/tools/release.sh" --sources "input/$1.tar.gz" rebuilt' rebuild "$name"; then
    tail -n 30 "$work/rebuild.log" >&2
    if grep -q '^bwrap:' "$work/rebuild.log"; then
      echo "the sandbox could not be made: bubblewrap needs user namespaces that users may make" >&2
    fi
    echo "the rebuild failed" >&2
    exit 1
  fi
  echo "$sum" >"$work/sources.sha256"
fi
# What the rebuild made is read as plain files of its own folder only: no
# symbolic link on the way to one, whether it leads out of the folder or not.
inside() { [ -f "$1" ] && [ ! -L "$1" ] && [[ $1 == "$rebuild"/* ]] && [ "$(realpath -e -- "$1" 2>/dev/null)" = "$1" ]; }
# Why the rebuild's FILE is not one to read, if it is there but not inside.
not_inside() {
  if inside "$1"; then return
  elif [ -L "$1" ] || { [ -e "$1" ] && [ "$(realpath -e -- "$1")" != "$1" ]; }; then echo "reached through a symbolic link"
  elif [ -e "$1" ]; then echo "$(stat -c %F -- "$1"), not a regular file"; fi
}
refuse_rebuilt() {  # FILE, what it is: fails, naming it, when it is there but not inside
  local why
  why=$(not_inside "$1")
  [ -z "$why" ] || fail "the rebuild's $2 (${1#"$rebuild"/}) is $why: refused, nothing read through it"
}

echo "== comparison" >&2
compared=0
differs() {  # name, the release's bytes, the rebuild's
  compared=$((compared + 1))
  cmp -s -- "$2" "$3" && return 0
  fail "$1: differs from the rebuild: $(cmp -l -- "$2" "$3" 2>/dev/null | wc -l) bytes, the first at" \
    "byte $(cmp -- "$2" "$3" 2>&1 | sed -E 's/.* (byte|char) ([0-9]+).*/\2/'); $(stat -c %s -- "$2") bytes," \
    "and $(stat -c %s -- "$3") in the rebuild"
}
signed() { osslsigncode extract-signature -in "$1" -out "$temp/signature" >/dev/null 2>&1 && rm -f "$temp/signature"; }
unsigned() { "$tools/release/unsigned-pe.sh" "$1" "$2"; }
# A signed file (the release's) against the rebuild's unsigned one: both
# without what signing adds and changes. An unsigned one as it is.
differs_signed_or_not() {  # name, the release's file, the rebuild's
  if signed "$2"; then
    unsigned "$2" "$compare/release.exe" && unsigned "$3" "$compare/rebuilt.exe" ||
      { fail "$1: cannot be read as a Windows program"; return; }
    differs "$1, without its signature" "$compare/release.exe" "$compare/rebuilt.exe"
  else
    differs "$1" "$2" "$3"
  fi
}
compare=$work/compare
rm -rf "$compare"
mkdir -p "$compare"
for entry in "$rebuilt"/*; do
  [ -e "$dist/${entry##*/}" ] || [[ ${entry##*/} == SHA256SUMS* ]] ||
    fail "$(shown "${entry##*/}"): missing (the rebuild makes it)"
done
zip=$name-windows-x64.zip setup=$name-windows-x64-setup.exe portable=$name-windows-x64
for entry in "$dist"/*; do
  file=${entry##*/}
  case $file in
    SHA256SUMS | SHA256SUMS.asc | "$zip" | "$setup" | "${buildinfo##*/}") ;;  # compared below, or no artifact
    *) refuse_rebuilt "$rebuilt/$file" "$file"
       if inside "$rebuilt/$file"; then differs "$file" "$entry" "$rebuilt/$file"
       elif [ ! -e "$rebuilt/$file" ]; then fail "$file: added (the rebuild makes no such file)"; fi ;;
  esac
done
# The Windows program and its uninstaller, signed or not, in the zip and in the installer.
refuse_rebuilt "$rebuilt/$zip" "$zip"
refuse_rebuilt "$rebuilt/$setup" "$setup"
if [ -e "$dist/$zip" ] && [ -e "$dist/$setup" ] && inside "$rebuilt/$zip" && inside "$rebuilt/$setup"; then
  zip_reference=$rebuilt/$zip setup_reference=$rebuilt/$setup
  program=$compare/release/$portable/fiveinarow.exe
  unzip -q -d "$compare/release" -- "$dist/$zip" "$portable/fiveinarow.exe" 2>/dev/null || true
  # Where a member of the zip leads is never read: a link to a root-only
  # file or to /dev/zero ends the check here.
  if [ -L "$program" ] || { [ -e "$program" ] && [ ! -f "$program" ]; }; then
    echo "$zip: its $portable/fiveinarow.exe is a $(stat -c %F -- "$program"), not a regular file: refused, nothing read through it" >&2
    rm -rf -- "$program"
    echo "$name does not match a rebuild from its sources" >&2
    exit 1
  fi
  if { [ -f "$program" ] && signed "$program"; } || signed "$dist/$setup"; then
    rebuilt_program=$sources/build-release/stage/$portable/fiveinarow.exe
    rebuilt_uninstaller=$sources/build-release/stage/uninstall.exe
    if ! inside "$rebuilt_program" || ! inside "$rebuilt_uninstaller"; then
      refuse_rebuilt "$rebuilt_program" "program"
      refuse_rebuilt "$rebuilt_uninstaller" "uninstaller"
      echo "the rebuild kept no program and uninstaller to compare a signed release's with" >&2
      exit 1
    fi
    [ -f "$program" ] || { echo "$zip: holds no $portable/fiveinarow.exe" >&2; exit 1; }
    differs_signed_or_not "$zip: $portable/fiveinarow.exe" "$program" "$rebuilt_program"
    # The release's uninstaller, from its installer: the stored program whose
    # bytes, signature aside, are the rebuild's uninstaller.
    "$tools/release/nsis-blocks.py" "$dist/$setup" "$compare/blocks" || fail "$setup: its contents cannot be read"
    unsigned "$rebuilt_uninstaller" "$compare/rebuilt-uninstall.exe"
    uninstaller=
    for block in "$compare/blocks"/*; do
      [ "$(head -c 2 -- "$block" | tr -d '\000')" = MZ ] || continue
      unsigned "$block" "$compare/block.exe" 2>/dev/null || continue
      cmp -s "$compare/block.exe" "$compare/rebuilt-uninstall.exe" && { uninstaller=$block; break; }
    done
    if [ -z "$uninstaller" ]; then
      compared=$((compared + 1))
      fail "$setup: holds no uninstaller that is the rebuild's, signatures aside"
    else
      differs_signed_or_not "$setup: uninstall.exe" "$uninstaller" "$rebuilt_uninstaller"
      for file in "$program" "$uninstaller" "$dist/$setup"; do
        case $file in "$program") what="$zip: fiveinarow.exe" ;; "$uninstaller") what="$setup: uninstall.exe" ;; *) what=$setup ;; esac
        if signed "$file"; then echo "$what is signed: compared without its signature" >&2; else echo "$what is not signed" >&2; fi
      done
      # The zip and the installer made again by the release's own tools
      # around the release's signed program and uninstaller: these go into a
      # new folder of the rebuild's, and the sandbox makes the stage from
      # them and the rebuild's, so that no link the rebuild left is written
      # through out here.
      rm -rf "$rebuild/repack"
      mkdir -p "$rebuild/repack/input"
      cp -- "$program" "$rebuild/repack/input/fiveinarow.exe"
      cp -- "$uninstaller" "$rebuild/repack/input/uninstall.exe"
      if sandbox bash -c 'mkdir repack/stage repack/out &&
             cp -R -P -- "sources/$1/build-release/stage/$2" repack/stage/ &&
             cp -P --remove-destination -- repack/input/fiveinarow.exe "repack/stage/$2/fiveinarow.exe" &&
             exec env SOURCE_DATE_EPOCH="$3" SIGNED_UNINSTALLER=/build/repack/input/uninstall.exe \
               "sources/$1/tools/release/pack-windows.sh" "$4" repack/stage \
               "sources/$1/build-release/windows/fiveinarow.ico" repack/out' \
           repack "$name" "$portable" "$(field Source-Date-Epoch "$buildinfo")" "$version" &&
         inside "$rebuild/repack/out/$zip" && inside "$rebuild/repack/out/$setup"; then
        zip_reference=$rebuild/repack/out/$zip setup_reference=$rebuild/repack/out/$setup
      else
        tail -n 10 "$work/rebuild.log" >&2
        refuse_rebuilt "$rebuild/repack/out/$zip" "$zip, made again"
        refuse_rebuilt "$rebuild/repack/out/$setup" "$setup, made again"
        fail "$setup: could not be made again around the release's signed files"
      fi
    fi
  fi
  differs "$zip" "$dist/$zip" "$zip_reference"
  if signed "$dist/$setup"; then
    unsigned "$dist/$setup" "$compare/release-setup.exe"
    unsigned "$setup_reference" "$compare/rebuilt-setup.exe"
    differs "$setup, without its signature" "$compare/release-setup.exe" "$compare/rebuilt-setup.exe"
  else
    differs "$setup" "$dist/$setup" "$setup_reference"
  fi
else
  for file in "$zip" "$setup"; do
    [ ! -e "$dist/$file" ] || [ -e "$rebuilt/$file" ] || fail "$file: added (the rebuild makes no such file)"
  done
fi

# The build-info, beside the rebuild's: notes, for the files decide.
inside "$rebuilt/$name.buildinfo" || { refuse_rebuilt "$rebuilt/$name.buildinfo" "$name.buildinfo"; echo "the rebuild made no $name.buildinfo" >&2; exit 1; }
packages() { lines Installed-Build-Depends "$1" | sed -n 's/^\([^ ]*\) (= \([^)]*\)),*$/\1 \2/p' | sort; }
changed=$(join -a1 -a2 -e '(none)' -o 0,1.2,2.2 <(packages "$buildinfo") <(packages "$rebuilt/$name.buildinfo") |
  awk '$2 != $3 { printf "  %s: %s in the build-info, %s here\n", $1, $2, $3 }')
if [ -n "$changed" ]; then
  note "these packages' versions differ from the build-info's:"
  echo "$changed" >&2
fi
# Its other fields, but the checksums (of the signed files, in a signed release) and the packages.
others() { awk '/^[^ ]/ { skip = ($1 == "Checksums-Sha256:" || $1 == "Installed-Build-Depends:") } !skip' "$1"; }
other=$(diff <(others "$buildinfo") <(others "$rebuilt/$name.buildinfo") | grep '^[<>]' | sed 's/^</  the build-info:/; s/^>/  the rebuild:  /' || true)
if [ -n "$other" ]; then
  note "the build-info differs from the rebuild's beside its packages:"
  echo "$other" >&2
fi

if [ $failed -ne 0 ]; then
  if [ -n "$changed" ]; then
    echo "The packages above whose versions differ are the likely cause." >&2
  else
    echo "Every package is at the build-info's version: the difference is not the tools'." >&2
  fi
  if [ -f "$work/.check-release" ]; then
    echo "$name does not match a rebuild from its sources (the rebuild: $work)" >&2
  else
    echo "$name does not match a rebuild from its sources (--work FOLDER keeps the rebuild for a look)" >&2
  fi
  exit 1
fi
echo "$name: its $compared files match a rebuild from its own sources, byte for byte"
