# The installer under wine: a silent per-user install puts the game, SDL.dll
# and every picture and layout under the player's programs folder with a Start menu
# shortcut and an entry among the installed programs; the uninstaller then
# takes away all of it, but not while the game runs.
. "$(dirname "$0")/../process/common.bash"
. "$(dirname "$0")/wine.bash"
needwinex
setup=$(ls "$windowsout"/pagoda-*-setup.exe 2>/dev/null | head -n 1)
[ -n "$setup" ] || { echo "no installer in $windowsout"; exit 77; }

local=$(winepath -u "$(wine cmd /c echo '%LOCALAPPDATA%' | tr -d '\r')")
menu=$(winepath -u "$(wine cmd /c echo '%APPDATA%' | tr -d '\r')")/Microsoft/Windows/Start\ Menu/Programs
game=$local/Programs/Pagoda
key='HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall\Pagoda'

wine "$setup" /S
wineserver -w
for f in pagoda.exe SDL.dll uninstall.exe; do
  [ -f "$game/$f" ] || fail "install: no $f in $game"
done
for p in "$srcdir"/data/*.pcx; do
  cmp -s "$p" "$game/data/$(basename "$p")" || fail "install: data/$(basename "$p") missing or not the shipped one"
done
for l in "$srcdir"/data/layouts/*.layout; do
  cmp -s "$l" "$game/data/layouts/$(basename "$l")" || fail "install: data/layouts/$(basename "$l") missing or not the shipped one"
done
[ -f "$menu/Pagoda.lnk" ] || fail "install: no Start menu shortcut"
wine reg query "$key" /v UninstallString >/dev/null 2>&1 || fail "install: not among the installed programs"

# installed WHAT: everything the installer wrote is still there.
installed() {
  for f in pagoda.exe SDL.dll uninstall.exe data/tiles0.pcx; do
    [ -f "$game/$f" ] || fail "$1 removed $f"
  done
  [ -f "$menu/Pagoda.lnk" ] || fail "$1 removed the Start menu shortcut"
  wine reg query "$key" /v UninstallString >/dev/null 2>&1 || fail "$1 removed the installed programs' entry"
}

# Windows will not delete the files of a running game. The silent
# uninstaller, which can ask no one to close it, removes nothing and says so
# with its status (run in place with _?=, the uninstaller's own status is
# the one seen).
(cd "$game" && exec wine ./pagoda.exe) &
pid=$!
gamewin=$(timeout 20 xdotool search --sync --onlyvisible --name '^Pagoda$' | head -n 1)
[ -n "$gamewin" ] || fail "the installed game shows no window"
status=0
wine "$game/uninstall.exe" /S "_?=$(winepath -w "$game")" || status=$?
[ "$status" -eq 2 ] || fail "silent uninstall while the game runs: status $status, expected 2"
installed "silent uninstall while the game runs"

# Asked in a window, the uninstaller asks the player to close the game, and
# removes nothing until Retry is chosen with the game closed. The game is
# closed as its window's close box would; the uninstaller keeps the keyboard.
wine "$game/uninstall.exe" &
page=$(timeout 20 xdotool search --sync --onlyvisible --name '^Pagoda Uninstall' | head -n 1)
if [ -z "$page" ]; then
  fail "the uninstaller shows no window"
else
  xdotool windowfocus --sync "$page" key Return
  box=
  for _ in $(seq 100); do
    box=$(xdotool search --onlyvisible --name '^Pagoda Uninstall' | grep -vx "$page" | head -n 1)
    [ -n "$box" ] && break
    sleep 0.2
  done
  if [ -z "$box" ]; then
    fail "uninstall while the game runs: no request to close it"
  else
    installed "asking to close the game"
    "$bindir/xclose" "$gamewin"
    expectexit "$pid" 0 "the installed game, closed"
    xdotool windowfocus --sync "$box" key Return
    # The entry goes last; then the last page's Close.
    for _ in $(seq 50); do
      wine reg query "$key" >/dev/null 2>&1 || break
      sleep 0.2
    done
    for _ in $(seq 20); do
      xdotool search --onlyvisible --name '^Pagoda Uninstall' >/dev/null || break
      xdotool windowfocus --sync "$page" key Return
      sleep 0.5
    done
  fi
fi
# Whatever is still running once it should not be is ended, so the test ends.
timeout 20 wineserver -w || { fail "the uninstaller did not end"; wineserver -k; }
[ ! -e "$game" ] || fail "uninstall after closing the game left $(cd "$game" && find . | tr '\n' ' ')"
[ ! -e "$menu/Pagoda.lnk" ] || fail "uninstall left the Start menu shortcut"
if wine reg query "$key" >/dev/null 2>&1; then fail "uninstall left the installed programs' entry"; fi

# And with the game not running, the silent uninstaller takes away everything.
wine "$setup" /S
wineserver -w
wine "$game/uninstall.exe" /S
wineserver -w
[ ! -e "$game" ] || fail "uninstall left $(cd "$game" && find . | tr '\n' ' ')"
[ ! -e "$menu/Pagoda.lnk" ] || fail "uninstall left the Start menu shortcut"
if wine reg query "$key" >/dev/null 2>&1; then fail "uninstall left the installed programs' entry"; fi
finish
