#!/usr/bin/env bash
# Installs the Debian packages a command needs, and nothing when all are there.
# Usage: tools/install-deps.sh play|windows|deb|web|web-test|release|check-release|test
set -euo pipefail
# zlib: the icon tool, built with every build, writes its PNG files with it.
play=(cmake make g++ pkg-config libsdl2-dev libx11-dev zlib1g-dev)
# The Windows program, cross-built with MinGW-w64 (its posix thread model has
# std::thread; g++ and zlib build the icon tool that runs during the build),
# and Wine with a GoogleTest built from source to test it.
windows=(cmake make g++ zlib1g-dev g++-mingw-w64-x86-64-posix binutils-mingw-w64-x86-64)
windows_test=("${windows[@]}" wine64 googletest)
# The Debian package (tools/build-deb.sh): dpkg-shlibdeps works out its
# dependencies, and cpack finds the programs to ask it about with file.
deb=("${play[@]}" dpkg-dev file)
# What a distribution checks the package and its files with.
deb_test=("${deb[@]}" lintian desktop-file-utils appstream man-db librsvg2-bin)
# The web site, built with emscripten (g++ and zlib build the icon tool that
# runs during the build), and the three engines that test it: headless Chromium
# (DevTools protocol) and Firefox ESR (WebDriver BiDi), both over
# python3-websocket, and WebKitGTK's WebKitWebDriver in Xvfb; Pillow reads
# their screenshots.
web=(cmake make g++ zlib1g-dev emscripten)
# node-acorn: the page's scripts parsed as older engines read them; pytest
# finds and runs the tests.
web_test=("${web[@]}" chromium firefox-esr webkit2gtk-driver xvfb python3-websocket python3-pil node-acorn
          python3-pytest)
# A release (tools/release.sh): the Windows program and its NSIS installer,
# the package, the web site, and the zip archives; the signing tools, for
# when a key is given; and what tools/check-release.sh checks one with.
release=("${windows[@]}" "${deb[@]}" "${web[@]}" nsis zip git osslsigncode gnupg unzip)
# tools/check-release.sh: a release's tools, bubblewrap for the sandbox that
# its rebuild runs in, gpgv for the signature, python3 to read an installer.
check_release=("${release[@]}" bubblewrap gpgv python3)
# A Wayland desktop for the window tests: weston, and the title bar that SDL
# draws there through libdecor.
wayland_test=(weston libdecor-0-plugin-1-cairo)
# The window's tests on other Debian releases: their roots made by
# mmdebstrap and entered with bubblewrap.
distributions_test=(mmdebstrap bubblewrap)
# x11-xserver-utils: xrdb, which sets a scaled desktop's Xft.dpi for the window tests.
# The game started as the desktop menu starts it: in a terminal, under a
# window manager.
menu_test=(openbox xterm)
test=("${play[@]}" clang libclang-rt-14-dev libgtest-dev libgmock-dev libbenchmark-dev
      xvfb xdotool x11-utils x11-xserver-utils libxtst-dev valgrind "${windows_test[@]}" "${wayland_test[@]}"
      "${deb_test[@]}" "${web_test[@]}" "${check_release[@]}" "${distributions_test[@]}" "${menu_test[@]}"
      openssl strace)  # the release's tests: a throwaway certificate, the tools a rebuild runs
case "${1:-}" in
  play) wanted=("${play[@]}") ;;
  windows) wanted=("${windows[@]}") ;;
  deb) wanted=("${deb[@]}") ;;
  web) wanted=("${web[@]}") ;;
  web-test) wanted=("${web_test[@]}") ;;
  release) wanted=("${release[@]}") ;;
  check-release) wanted=("${check_release[@]}") ;;
  test) wanted=("${test[@]}") ;;
  *) echo "usage: $0 play|windows|deb|web|web-test|release|check-release|test" >&2; exit 2 ;;
esac
missing=()
for p in "${wanted[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
# Lighthouse, which audits the web site, comes from npm as Debian has none
# (tests/web/lighthouse/): Debian's npm, unless Node.js brought its own.
case "$1" in web-test|test) command -v npm >/dev/null || missing+=(npm) ;; esac
[ ${#missing[@]} -eq 0 ] && exit 0
echo "Installing: ${missing[*]}" >&2
sudo=()
[ "$(id -u)" -eq 0 ] || sudo=(sudo)
export DEBIAN_FRONTEND=noninteractive
# Other builds may be running apt on this machine: wait for their lock.
apt=(apt-get -o DPkg::Lock::Timeout=900 -o Acquire::Retries=3)
"${sudo[@]}" "${apt[@]}" update -qq >/dev/null
"${sudo[@]}" "${apt[@]}" install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
