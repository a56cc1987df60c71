# The installer under wine: a silent per-user install puts the game, SDL.dll
# and every picture under the player's programs folder with a Start menu
# shortcut and an entry among the installed programs; the uninstaller then
# takes away all of it.
. "$(dirname "$0")/../process/common.bash"
. "$(dirname "$0")/wine.bash"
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
[ -f "$menu/Pagoda.lnk" ] || fail "install: no Start menu shortcut"
wine reg query "$key" /v UninstallString >/dev/null 2>&1 || fail "install: not among the installed programs"

wine "$game/uninstall.exe" /S
wineserver -w
[ ! -e "$game" ] || fail "uninstall left $(cd "$game" && find . | tr '\n' ' ')"
[ ! -e "$menu/Pagoda.lnk" ] || fail "uninstall left the Start menu shortcut"
if wine reg query "$key" >/dev/null 2>&1; then fail "uninstall left the installed programs' entry"; fi
finish
