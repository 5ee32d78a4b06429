#!/usr/bin/env bash
# Checks an installed tree: under PREFIX exactly the files the lists name,
# a program in bin/ or games/ of mode 0755, every other file 0644 and every
# folder 0755, and each PNG icon of the size its folder names.
# Usage: check_tree.sh PREFIX LIST...
set -euo pipefail
prefix=$1; shift
fail() { echo "$prefix: $*" >&2; failed=1; }
failed=0

expected=$(cat "$@" | grep -v '^#' | sort)
actual=$(cd "$prefix" && find . ! -type d | sed 's|^\./||' | sort)
if [ "$expected" != "$actual" ]; then
  fail "files differ from the lists (-: missing, +: not listed):"
  diff <(echo "$expected") <(echo "$actual") | grep '^[<>]' | sed 's/^</-/; s/^>/+/' >&2 || true
fi

while IFS= read -r path; do
  mode=$(stat -c %a "$prefix/$path")
  case "$path" in
    bin/* | games/*) wanted=755 ;;
    *) wanted=644 ;;
  esac
  [ -f "$prefix/$path" ] || fail "$path is not a plain file"
  [ "$mode" = "$wanted" ] || fail "$path has mode $mode, not $wanted"
  if [[ $path =~ /([0-9]+)x([0-9]+)/apps/.*\.png$ ]]; then
    # IHDR's width and height, big-endian, right after the signature.
    read -r w1 w2 w3 w4 h1 h2 h3 h4 < <(od -An -tu1 -j16 -N8 "$prefix/$path")
    size="$(( (w1 << 24) | (w2 << 16) | (w3 << 8) | w4 ))x$(( (h1 << 24) | (h2 << 16) | (h3 << 8) | h4 ))"
    [ "$size" = "${BASH_REMATCH[1]}x${BASH_REMATCH[2]}" ] || fail "$path is $size"
  fi
done <<<"$actual"

while IFS= read -r dir; do
  mode=$(stat -c %a "$dir")
  [ "$mode" = 755 ] || fail "folder ${dir#"$prefix"} has mode $mode"
done < <(find "$prefix" -type d)
exit $failed
