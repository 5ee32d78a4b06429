#!/usr/bin/env bash
# The game's web site played in headless Chromium, headless Firefox ESR and
# WebKitGTK, all three at once (web_game_test.py says which tests run where),
# its scripts checked for older engines, and audited by Lighthouse and
# axe-core (audit_test.py, in a whole run only). Builds the site (tools/build-web.sh, warnings as errors)
# and the native tool that draws the expected first pictures in the given
# native test build (default: build, configured with FIVE_TESTS=ON), then
# runs every test, or those named.
# Usage: tests/web/run.sh [NATIVE_BUILD_DIR [[ENGINE:]TEST...]]
# FIVE_WEB_ENGINES (default "chromium firefox webkit") chooses the engines.
set -euo pipefail
cd "$(dirname "$0")/../.."
native=${1:-build}
shift || true
tools/install-deps.sh web-test
site=$(tools/build-web.sh -DFIVE_WERROR=ON)
cmake --build "$native" --target first_picture_ppm >/dev/null
results=build-web/test-results
mkdir -p "$results"
"$native/tests/web/first_picture_ppm" "$results/first_picture.ppm" "$results/crosses.ppm"
# The page's own scripts, as older engines read them (Debian's acorn).
NODE_PATH=/usr/share/nodejs node tests/web/older_engines_syntax.js "$site"/page.js "$site"/sw.js
# Each engine plays in a process of its own, all at once, beside the standard
# audit (unless only some tests were named); each report is shown whole once
# all have ended. Debian's python3-websocket belongs to Debian's own Python.
runs=()
for engine in ${FIVE_WEB_ENGINES:-chromium firefox webkit}; do
  FIVE_WEB_ENGINES=$engine /usr/bin/python3 tests/web/web_game_test.py "$site" "$results" "$@" \
    >"$results/$engine.log" 2>&1 &
  runs+=("$!:$results/$engine.log")
done
if [ $# -eq 0 ]; then
  /usr/bin/python3 tests/web/audit_test.py "$site" build-web/lighthouse >"$results/audit.log" 2>&1 &
  runs+=("$!:$results/audit.log")
fi
status=0
for run in "${runs[@]}"; do
  wait "${run%%:*}" || status=1
  cat "${run#*:}"
done
exit $status
