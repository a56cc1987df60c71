# wine.bash -- shared by the tests of the Windows build: its arguments, wine
# in a prefix of the build tree, and a pagoda command that runs the shipped
# pagoda.exe under wine. Sourced, not run, after tests/process/common.bash
# (whose $pagoda becomes that command).
# Arguments: WINDOWSBUILD (tools/windows's build tree) SRCDIR BINDIR WINDOWSOUT
windowsbuild=$1
windowsout=$4
set -- "$scratch/pagoda" "$2" "$3"
pagoda=$1

if ! command -v wine >/dev/null; then
  echo "wine is not installed (tools/deps windows installs it)"
  exit 77
fi
if [ ! -f "$windowsout/pagoda.exe" ] || [ ! -d "$windowsbuild/tests/windows" ]; then
  echo "no Windows build in $windowsout and $windowsbuild (tools/windows --tests makes it)"
  exit 77
fi

# The prefix is made once, by the first test that runs; wine's menu builder
# is kept from writing the installer's shortcuts into the desktop's own menus,
# and no runtime for .NET or web pages is offered. Its kernel32.dll is the
# sign that wineboot finished: a busy two-core machine once left a prefix
# with its registry written and no DLLs, on which every later test failed to
# start a program, so a prefix left so is made again from nothing, once.
export WINEPREFIX=$windowsbuild/wine WINEDEBUG=-all WINEDLLOVERRIDES="winemenubuilder.exe=d;mscoree=;mshtml="
made() { [ -f "$WINEPREFIX/drive_c/windows/system32/kernel32.dll" ]; }
(
  flock 9
  made || wineboot -i >/dev/null 2>&1
  made || { wineserver -k 2>/dev/null || true; rm -rf "$WINEPREFIX"; wineboot -i >/dev/null 2>&1; }
) 9>"$windowsbuild/wine.lock"

printf '#!/bin/sh\nexec wine "%s/pagoda.exe" "$@"\n' "$windowsout" >"$pagoda"
chmod +x "$pagoda"

# Runs the calling script again in an X server large enough for the window
# and the frame wine draws around it, unless it already is in one.
needwinex() {
  if [ -z "${PAGODA_INXVFB:-}" ]; then
    rm -rf "$scratch"
    PAGODA_INXVFB=1 exec xvfb-run -a -s "-screen 0 1024x768x24 -nolisten tcp -noreset" \
      bash "$0" "$windowsbuild" "$srcdir" "$bindir" "$windowsout"
  fi
}

# Text the game wrote, as a POSIX tool reads it: wine's C library ends
# lines with CR LF.
unix() { tr -d '\r' <"$1"; }
