#!/usr/bin/env bash
# Builds the program in a fresh root of each Debian release named, and runs
# its window and game tests there in a private Xvfb, and the game as the
# desktop menu starts it: the Linux program as the players of those releases
# get it, with their SDL. Debian 13 ships a real SDL 2; unstable ships SDL 3's
# SDL 2 layer, as Fedora, Arch and Flatpak do.
# Each root is made by mmdebstrap from Debian's archive, the same mirror that
# this machine's own apt sources name, and run in bubblewrap with no network.
# Usage: tests/distributions/run.sh BUILD_DIR SUITE...   (e.g. build-distros trixie sid)
set -euo pipefail
[ $# -ge 2 ] || { echo "usage: $0 BUILD_DIR SUITE..." >&2; exit 2; }
top=$(cd "$(dirname "$0")/../.." && pwd)
out=$1
shift
mkdir -p "$out"
out=$(cd "$out" && pwd)

# What building and testing the program takes, and nothing more: xrdb (of
# x11-xserver-utils) gives the X server a desktop's scale, and openbox and
# xterm start the game as the desktop menu starts it.
packages=cmake,make,g++,pkg-config,libsdl2-dev,libx11-dev,libxtst-dev,zlib1g-dev,libgtest-dev,xvfb,x11-xserver-utils,openbox,xterm

# The mirror this machine's apt takes its own release from.
. /etc/os-release
mirror=$(apt-get indextargets --format '$(SITE) $(CODENAME)' 'Created-By: Packages' |
  awk -v own="$VERSION_CODENAME" '$2 == own { print $1; exit }')
[ -n "$mirror" ] || { echo "$0: no apt source of Debian $VERSION_CODENAME names a mirror to take the roots from" >&2; exit 1; }

make_root() {  # suite, root folder
  local suite=$1 root=$2 options=()
  # Unstable's index says it is valid for a week only, and a mirror that is
  # a few weeks behind still serves it; its signature is checked as ever.
  [ "$suite" = sid ] && options+=(--aptopt='Acquire::Check-Valid-Until "false"')
  rm -rf "$root"
  # eatmydata: dpkg without its syncs, as nothing here outlives the run.
  mmdebstrap --quiet --variant=apt --include="$packages" "${options[@]}" \
    --hook-dir=/usr/share/mmdebstrap/hooks/eatmydata \
    --dpkgopt='path-exclude=/usr/share/doc/*' --dpkgopt='path-exclude=/usr/share/man/*' \
    --dpkgopt='path-exclude=/usr/share/locale/*' \
    "$suite" "$root" "$mirror"
}

# The window's tests and the game's, and the game from the desktop menu with
# what it installs: only these are built, so only their tests run (ctest
# leaves out the labelled tests of programs not built).
test_targets="window_test game_test abuse_test window_scaling_test scaled_desktop_test game_rules_test menu_test fiveinarow_data_files"

# Builds and tests inside the root: the sources read-only, the build folder
# the only place written, a /tmp of its own and no network; as a user, not
# root (xterm run by root resets its child's groups, which the sandbox's
# user namespace refuses, and the child then ends at once).
test_in_root() {  # suite, root folder, build folder
  local suite=$1 root=$2 build=$3
  rm -rf "$build"
  mkdir -p "$build"
  bwrap --bind "$root" / --ro-bind "$top" /src --bind "$build" /build \
    --dev /dev --proc /proc --tmpfs /tmp --unshare-all --uid 1000 --gid 1000 --die-with-parent \
    --clearenv --setenv HOME /tmp --setenv PATH /usr/bin:/bin --setenv LANG C.UTF-8 \
    sh -ec "
      echo \"== in Debian \$(cat /etc/debian_version) ($suite): SDL \$(pkg-config --modversion sdl2)\"
      cmake -S /src -B /build -DFIVE_TESTS=ON -DFIVE_WERROR=ON >/dev/null
      cmake --build /build -j$(nproc) --target $test_targets >/dev/null
      ctest --test-dir /build --output-on-failure -j$(nproc) -L 'window|unit|menu'"
}

run_suite() {  # suite
  local suite=$1 root=$out/$1/root started=$SECONDS
  if ! make_root "$suite" "$root" >"$out/$suite/mmdebstrap.log" 2>&1; then
    echo "$0: could not make a Debian $suite root from $mirror:" >&2
    tail -n 5 "$out/$suite/mmdebstrap.log" >&2
    return 1
  fi
  echo "== $suite: root made in $((SECONDS - started)) s" >&2
  test_in_root "$suite" "$root" "$out/$suite/build"
}

# The roots are made and tested side by side; each one's output is kept
# whole and shown after it, so that the two do not interleave.
pids=()
for suite in "$@"; do
  mkdir -p "$out/$suite"
  run_suite "$suite" >"$out/$suite/run.log" 2>&1 &
  pids+=($!)
done
failed=0
for i in "${!pids[@]}"; do
  suite=${*:i+1:1}
  if wait "${pids[$i]}"; then status=passed; else status=FAILED; failed=1; fi
  cat "$out/$suite/run.log" >&2
  echo "== Debian $suite: $status" >&2
done
exit $failed
