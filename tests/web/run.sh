#!/usr/bin/env bash
# run.sh -- the web page's tests: builds the page with Emscripten into
# BUILD/web, installs the tests' pinned packages, and runs them in headless
# Chromium against the desktop game's frames (WEBFRAMES). Exit status 77
# (skipped) where Emscripten, Chromium or node is missing.
# Usage: run.sh SOURCE BUILD WEBFRAMES
set -euo pipefail
source=$1 build=$2 webframes=$3
for tool in emcmake chromium node npm; do
  if ! command -v "$tool" >/dev/null; then
    echo "skipped: no $tool (tools/deps web installs it)"
    exit 77
  fi
done
# The page shows classic SDL 1.2's colours; sdl12-compat rounds some of
# them otherwise, so the desktop frames to hold the page against are classic
# SDL 1.2's (the suite's first run).
if ldd "$webframes" | grep -q sdl12-compat; then
  echo "skipped: the page's frames are held against classic SDL 1.2, not sdl12-compat"
  exit 77
fi
# shellcheck source=../../tools/webenv
. "$source/tools/webenv"
# Warnings are errors in CI here too, as in the desktop build (tools/test).
werror=OFF
[ "${CI:-}" = true ] && werror=ON
emcmake cmake -S "$source" -B "$build/web" -DCMAKE_BUILD_TYPE=MinSizeRel -DPAGODA_WERROR=$werror >/dev/null
cmake --build "$build/web" -j"$(nproc)" >/dev/null
cd "$source/tests/web"
# The packages as pinned in the lockfile, again only when it changed.
if [ ! -f node_modules/.package-lock.json ] || [ package-lock.json -nt node_modules/.package-lock.json ]; then
  npm ci --no-audit --no-fund --loglevel=error
fi
export PAGODA_WEB_SITE=$build/web/site PAGODA_WEBFRAMES=$webframes PAGODA_SOURCE_DIR=$source
# One file at a time: the key repeat and idle tests count against the clock,
# which other browsers loading beside them would slow.
status=0
for file in serve page keep app screens; do
  node --test "$file.test.mjs" || status=1
done
exit $status
