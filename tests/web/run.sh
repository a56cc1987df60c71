#!/usr/bin/env bash
# run.sh -- the web page's tests: installs the tests' pinned packages and
# runs them in headless Chromium on the page the suite built (SITE), against
# the desktop game's frames (WEBFRAMES), the packages installed into
# PACKAGES (in the build tree): GROUP clock, the tests that count against
# the clock, which CTest runs alone; GROUP page, the others, side by side.
# Exit status 77 (skipped) where Emscripten (and so the page), Chromium or
# node is missing.
# Usage: run.sh SOURCE SITE WEBFRAMES PACKAGES clock|page
set -euo pipefail
source=$1 site=$2 webframes=$3 packages=$4 group=$5
if [ ! -f "$site/sw.js" ]; then
  echo "skipped: no page built (Emscripten is missing; tools/deps web installs it)"
  exit 77
fi
for tool in chromium node npm; do
  if ! command -v "$tool" >/dev/null; then
    echo "skipped: no $tool (tools/deps web installs it)"
    exit 77
  fi
done
# The page shows classic SDL 1.2's colours; sdl12-compat rounds some of
# them otherwise, so the desktop frames to hold the page against are classic
# SDL 1.2's (the suite's first run). The libraries are read whole before
# they are searched: grep -q ending at the first match would leave ldd
# writing into a closed pipe, and pipefail would count that as no match.
libraries=$(ldd "$webframes")
if [[ $libraries == *sdl12-compat* ]]; then
  echo "skipped: the page's frames are held against classic SDL 1.2, not sdl12-compat"
  exit 77
fi
"$source/tools/webpackages" "$packages"
cd "$source/tests/web"
export PAGODA_WEB_SITE=$site PAGODA_WEBFRAMES=$webframes PAGODA_SOURCE_DIR=$source PAGODA_WEB_PACKAGES=$packages
if [ "$group" = clock ]; then
  exec node --test clock.test.mjs
fi
# Each file's output shown whole once all have ended. Each file drives a
# browser of its own, so no more run at once than there are cores: on a
# machine of two, eight browsers beside the rest of the suite left a page
# more than half a minute to start.
status=0
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
files=(page serve keep app screens access audit layouts budget worker)
most=$(nproc)
running=0
for file in "${files[@]}"; do
  if [ "$running" -ge "$most" ]; then
    wait -n || status=1
    running=$((running - 1))
  fi
  node --test "$file.test.mjs" >"$out/$file" 2>&1 &
  running=$((running + 1))
done
while [ "$running" -gt 0 ]; do
  wait -n || status=1
  running=$((running - 1))
done
for file in "${files[@]}"; do
  cat "$out/$file"
done
exit $status
