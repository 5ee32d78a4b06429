#!/usr/bin/env bash
# Builds the game and passes every test. First the Windows program,
# cross-built with MinGW-w64 with warnings as errors, and its tests run under
# Wine. Then a normal build with warnings as errors (with one scripted game
# under Valgrind), whose window tests also play the Windows program under Wine;
# the same tests under AddressSanitizer + UndefinedBehaviorSanitizer; and a
# clang build, warnings as errors too and without the X pointer code (as where
# SDL has no X), that runs the unit tests and the libFuzzer targets: their
# kept corpora, then a short fuzz run of each. Then the window's and the game's tests in
# fresh roots of Debian 13 and Debian unstable. Then the web site, played in
# headless Chromium, headless Firefox ESR and WebKitGTK, and audited by
# Lighthouse.
# Last, as it changes the machine, the Debian package: made by
# tools/build-deb.sh, checked by lintian, installed, played (also from its
# desktop entry, as the menu starts it) and removed again. Then the release
# that tools/release.sh makes: its files, versions and build-info checked,
# the folders and trees the release tools refuse, tools/check-release.sh on
# it (a rebuild from its own source archive in a sandbox, compared byte for
# byte), on changed copies and on made-up releases, a release signed with
# throwaway keys, and its Windows installers, uninstaller and portable
# program under Wine.
#
# FRESH=1 ./test.sh runs it all as on a machine that has never run it: with a
# new, empty home, cache and configuration folder, and every build's Wine
# prefix made anew.
set -euo pipefail
cd "$(dirname "$0")"
tools/install-deps.sh test
if [ "${FRESH:-}" = 1 ]; then
  fresh_home=$(mktemp -d "${TMPDIR:-/tmp}/fiveinarow-home.XXXXXX")
  trap 'rm -rf "$fresh_home"' EXIT
  echo "== fresh: home $fresh_home, no Wine prefix" >&2
  find . -maxdepth 2 -path './build*/wine-prefix*' -prune -exec rm -rf {} +
  export HOME=$fresh_home XDG_CACHE_HOME=$fresh_home/.cache XDG_CONFIG_HOME=$fresh_home/.config \
    XDG_DATA_HOME=$fresh_home/.local/share
fi
jobs=$(nproc)

run_build() {  # dir, ctest label filter (empty: all), cmake options...
  local dir=$1 label=$2; shift 2
  echo "== $dir" >&2
  cmake -S . -B "$dir" -DFIVE_TESTS=ON -DFIVE_WERROR=ON "$@" >/dev/null
  cmake --build "$dir" -j"$jobs" >/dev/null
  ctest --test-dir "$dir" --output-on-failure -j"$jobs" ${label:+-L "$label"}
}

echo "== build-windows" >&2
tools/build-windows.sh -DFIVE_TESTS=ON -DFIVE_WERROR=ON >/dev/null
ctest --test-dir build-windows --output-on-failure -j"$jobs"

run_build build "" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DFIVE_WINDOWS_PROGRAM="$PWD/build-windows/fiveinarow.exe"
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1 \
  LSAN_OPTIONS=suppressions=$PWD/tests/leak_suppressions.txt:print_suppressions=0 \
  run_build build-asan "" -DCMAKE_BUILD_TYPE=Debug -DFIVE_SANITIZE=address
run_build build-fuzz "unit|fuzz" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++ -DFIVE_X11=OFF

# The window's and the game's tests once more, and the game as the desktop
# menu starts it, built in fresh roots of Debian 13 (a real SDL 2) and of
# Debian unstable (SDL 3's SDL 2 layer, as Fedora, Arch and Flatpak have it),
# made by mmdebstrap.
echo "== distributions" >&2
tests/distributions/run.sh build-distros trixie sid

# The web site, built with emscripten and played in headless Chromium,
# headless Firefox ESR and WebKitGTK in Xvfb (the expected pictures are drawn
# by a tool of build/), and audited by Lighthouse.
echo "== build-web" >&2
tests/web/run.sh build

# Only the package's own tests are built: the package comes from its own build.
echo "== build-package" >&2
cmake -S . -B build-package -DFIVE_TESTS=ON -DFIVE_WERROR=ON -DFIVE_PACKAGE_TESTS=ON >/dev/null
cmake --build build-package -j"$jobs" --target installed_game_test installed_menu_test >/dev/null
ctest --test-dir build-package --output-on-failure -L package

# The release's own tests, over the release just made in dist/. A release is
# of one commit: a working tree with changes is released, and tested, as a
# throwaway commit of it in a clone, build-release-tree/.
echo "== release" >&2
tree=$PWD
[ -z "$(git status --porcelain --untracked-files=all)" ] || tree=$(tests/release/working_tree_commit.sh . build-release-tree)
"$tree/tools/release.sh" "$PWD/dist" >/dev/null
cmake -S . -B build-release-tests -DFIVE_TESTS=ON -DFIVE_WERROR=ON -DFIVE_RELEASE_DIR="$PWD/dist" \
  -DFIVE_RELEASE_TREE="$tree" >/dev/null
cmake --build build-release-tests -j"$jobs" --target released_game_test >/dev/null
ctest --test-dir build-release-tests --output-on-failure -L release
