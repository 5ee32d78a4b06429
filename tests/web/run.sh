#!/usr/bin/env bash
# The game's web site played in headless Chromium, headless Firefox ESR and
# WebKitGTK, and audited by Lighthouse and axe-core; its scripts checked for
# older engines. Builds the site (tools/build-web.sh, warnings as errors)
# and the native tool that draws the expected first pictures in the given
# native test build (default: build, configured with FIVE_TESTS=ON). pytest
# finds the tests (conftest.py says how): each engine's, and the audit's, in
# a run of its own, all at once; each run's report is shown whole once all
# have ended, and then the stage's one line. Options after the build folder
# go to every run, for example -k 'first_picture or firefox'.
# Usage: tests/web/run.sh [NATIVE_BUILD_DIR [PYTEST_OPTION...]]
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
rm -f "$results"/*.xml
"$native/tests/web/first_picture_ppm" "$results/first_picture.ppm" "$results/crosses.ppm"
# The page's own scripts, as older engines read them (Debian's acorn).
NODE_PATH=/usr/share/nodejs node tests/web/older_engines_syntax.js "$site"/page.js "$site"/sw.js
# Debian's pytest and python3-websocket belong to Debian's own Python.
lanes=(${FIVE_WEB_ENGINES:-chromium firefox webkit} audit)
runs=()
for lane in "${lanes[@]}"; do
  /usr/bin/python3 -m pytest tests/web --lane="$lane" --site="$site" --results="$results" \
    --lighthouse=build-web/lighthouse --junitxml="$results/$lane.xml" -v -rs --tb=short --durations=5 "$@" \
    >"$results/$lane.log" 2>&1 &
  runs+=("$!")
done
status=0
reports=()
for k in "${!lanes[@]}"; do
  # 5: none of the tests chosen is this lane's.
  code=0
  wait "${runs[$k]}" || code=$?
  cat "$results/${lanes[$k]}.log"
  if [ $code -eq 5 ]; then continue; fi
  [ $code -eq 0 ] || status=1
  reports+=("$results/${lanes[$k]}.xml")
done
/usr/bin/python3 tests/web/count_results.py "${reports[@]}" || status=1
exit $status
