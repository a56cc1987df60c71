# The build tree installed into a staging root: every file where the build
# was configured to put it and nothing else, the desktop entry and manual
# page sound, and the installed launcher starting the game from elsewhere.
. "$(dirname "$0")/common.bash"
needx

top=$(cd "$bindir/.." && pwd)
[ -f "$top/CMakeCache.txt" ] || { echo "no build tree above $bindir"; exit 1; }
prefix=/opt/pagoda-install-test
root=$(cd "$scratch" && pwd -P)/root
if ! DESTDIR=$root cmake --install "$top" --prefix "$prefix" >"$scratch/install.log" 2>&1; then
  cat "$scratch/install.log"
  fail "cmake --install failed"
  finish
fi
[ -e "$prefix" ] && fail "$prefix written outside DESTDIR"

# cached NAME [DEFAULT] -- a folder the build was configured with, made
# absolute. GNUInstallDirs caches some as empty, meaning its default.
cached() {
  local value
  value=$(sed -n "s|^$1:[A-Z]*=||p" "$top/CMakeCache.txt")
  [ -n "$value" ] || value=$2
  case $value in
    /*) echo "$value" ;;
    *) echo "$prefix/$value" ;;
  esac
}
bin=$(cached CMAKE_INSTALL_BINDIR)
game=$(cached PAGODA_INSTALL_GAMEDIR)
share=$(cached PAGODA_INSTALL_DATADIR)
dataroot=$(cached CMAKE_INSTALL_DATAROOTDIR)
datadir=$(cached CMAKE_INSTALL_DATADIR "$dataroot")
man=$(cached CMAKE_INSTALL_MANDIR "$dataroot/man")/man6/pagoda.6
desktop=$datadir/applications/pagoda.desktop

# Where everything lands, and what it must be.
for f in "$bin/pagoda" "$game/pagoda"; do
  [ -x "$root$f" ] || fail "$f: not an installed program"
done
cmp -s "$pagoda" "$root$game/pagoda" || fail "$game/pagoda is not the game just built"
for f in "$srcdir"/data/*.pcx; do
  cmp -s "$f" "$root$share/data/${f##*/}" || fail "$share/data/${f##*/}: missing or not the shipped picture"
done
for f in "$srcdir"/data/layouts/*.layout; do
  cmp -s "$f" "$root$share/data/layouts/${f##*/}" || fail "$share/data/layouts/${f##*/}: missing or not the shipped layout"
done
[ -e "$root$share/data/README.md" ] && fail "the pictures' README installed among them"
for f in "$desktop" "$man"; do
  [ -f "$root$f" ] || fail "$f: not installed"
done

# Icons: each at its size, read from the PNG header (width, height).
for n in 48 64 128 256; do
  f=$datadir/icons/hicolor/${n}x$n/apps/pagoda.png
  if [ ! -f "$root$f" ]; then
    fail "$f: not installed"
    continue
  fi
  size=$(od -An -tu1 -j16 -N8 "$root$f" | awk '{ print $1*16777216 + $2*65536 + $3*256 + $4, $5*16777216 + $6*65536 + $7*256 + $8 }')
  [ "$size" = "$n $n" ] || fail "$f: $size pixels, not $n x $n"
done

# The software centres' description, valid; and nothing of the Debian
# package's own files in a plain install.
metainfo=$datadir/metainfo/org.example.pagoda.metainfo.xml
if [ ! -f "$root$metainfo" ]; then
  fail "$metainfo: not installed"
elif command -v appstreamcli >/dev/null; then
  appstreamcli validate --no-net "$root$metainfo" >"$scratch/appstream" 2>&1 ||
    fail "appstreamcli validate: $(cat "$scratch/appstream")"
fi
find "$root" -path '*/doc/pagoda*' -o -name '*.gz' | grep -q . && fail "a plain install holds the package's files"

# The window's icon is the 64 pixel desktop icon, its clear pixels black.
if command -v convert >/dev/null; then
  png=$root$datadir/icons/hicolor/64x64/apps/pagoda.png
  convert "$root$share/data/icon.pcx" ppm:- >"$scratch/icon.ppm"
  convert "$png" -background black -flatten ppm:- >"$scratch/png.ppm"
  cmp -s "$scratch/icon.ppm" "$scratch/png.ppm" || fail "data/icon.pcx is not the picture of the 64 pixel desktop icon"
fi

# Nothing but the manifest, and the manifest names it all.
(cd "$root" && find . -type f -o -type l) | sed 's|^\.||' | sort >"$scratch/found"
sort "$top/install_manifest.txt" >"$scratch/manifest"
diff "$scratch/manifest" "$scratch/found" >"$scratch/diff" || fail "installed files and manifest differ: $(cat "$scratch/diff")"

# The staging root must leave no trace in what was written.
for f in "$bin/pagoda" "$man" "$desktop"; do
  grep -qF "$root" "$root$f" && fail "$f names the staging root"
done

# The desktop entry: valid, and launching what was installed.
if command -v desktop-file-validate >/dev/null; then
  desktop-file-validate "$root$desktop" >"$scratch/validate" 2>&1 || fail "desktop entry: $(cat "$scratch/validate")"
fi
for line in Type=Application Name=Pagoda Exec=pagoda Icon=pagoda 'Categories=Game;BoardGame;'; do
  grep -qxF "$line" "$root$desktop" || fail "desktop entry lacks $line"
done

# The manual page renders without a complaint, is clean to mandoc, names the
# installed pictures, and gives each fatal message of the game (the same
# text as in the sources) under its exit status. Wide, so no entry wraps.
if ! LC_ALL=C MANWIDTH=400 man -l "$root$man" >"$scratch/man.txt" 2>"$scratch/man.err" || [ -s "$scratch/man.err" ]; then
  fail "man -l: $(cat "$scratch/man.err")"
fi
if command -v mandoc >/dev/null; then
  mandoc -Tlint -Wwarning "$root$man" >"$scratch/lint" 2>&1 || fail "mandoc: $(cat "$scratch/lint")"
fi
for heading in NAME SYNOPSIS DESCRIPTION KEYS FILES 'EXIT STATUS' DIAGNOSTICS; do
  grep -qx "$heading" "$scratch/man.txt" || fail "manual page: no section $heading"
done
grep -qF "$share/data" "$scratch/man.txt" || fail "manual page does not name $share/data"
version=$("$pagoda" --version)
tail -n 1 "$scratch/man.txt" | grep -qF "$version" || fail "manual page: the footer does not name $version"
for key in 'Left arrow' 'Right arrow' Enter F1 F2 Escape; do
  grep -qE "^ +$key  " "$scratch/man.txt" || fail "manual page: key $key not listed"
done
awk '/^EXIT STATUS$/ { on = 1; next } /^[A-Z]/ { on = 0 } on' "$scratch/man.txt" >"$scratch/status.txt"
while IFS='|' read -r status message; do
  grep -rqF "\"$message" "$srcdir/game" "$srcdir/gfx" || fail "the game no longer prints '$message'"
  grep -qE "^ +$status +.*$message" "$scratch/status.txt" || fail "manual page: '$message' not under exit status $status"
done <<'EOF'
1|No memory: 
1|Couldn't initialize SDL: 
2|Failed to load a tile set, code 
5|Couldn't set display mode: 
EOF

# The installed launcher, started from / and through a link elsewhere, runs
# the installed game in the pictures' folder: its window appears and Escape
# ends it with status 0.
mkdir "$scratch/links"
ln -s "$root$bin/pagoda" "$scratch/links/pagoda"
for launcher in "$root$bin/pagoda" "$scratch/links/pagoda"; do
  launchedgame "$launcher" "$root$game/pagoda" "$root$share" "$launcher"
done
# It keeps the game (in the tests' own state folder), unless PAGODA_KEEP
# says otherwise.
[ -f "$XDG_STATE_HOME/pagoda/game" ] || fail "the installed launcher kept no game in $XDG_STATE_HOME"
rm -rf "$XDG_STATE_HOME"
PAGODA_KEEP=0 launchedgame "$root$bin/pagoda" "$root$game/pagoda" "$root$share" "the launcher with PAGODA_KEEP=0"
[ ! -e "$XDG_STATE_HOME" ] || fail "the launcher with PAGODA_KEEP=0 kept $(ls -R "$XDG_STATE_HOME")"

# Without its pictures the launcher ends with the game's own status for them.
mv "$root$share" "$root$share.away"
status=0
(cd / && exec "$root$bin/pagoda") >"$scratch/out" 2>&1 || status=$?
[ "$status" -eq 2 ] || fail "pictures missing: launcher ended with $status, expected 2"
grep -q "Failed to load" "$scratch/out" && fail "pictures missing: the game was started elsewhere"
[ "$(wc -l <"$scratch/out")" -eq 1 ] || fail "pictures missing: not one line: $(cat "$scratch/out")"
grep -qF "pagoda: the pictures are missing: no folder $root$bin/" "$scratch/out" ||
  fail "pictures missing: the launcher said: $(cat "$scratch/out")"
mv "$root$share.away" "$root$share"

# With the folder there but its tile set gone, the game itself tells what
# it missed, and what helps is the launcher's own advice: the command that
# was used cannot bring the picture back.
mv "$root$share/data/tiles0.pcx" "$scratch/tiles0.pcx"
status=0
(cd / && SDL_VIDEODRIVER=dummy exec "$root$bin/pagoda") >"$scratch/out" 2>"$scratch/err" || status=$?
mv "$scratch/tiles0.pcx" "$root$share/data/tiles0.pcx"
[ "$status" -eq 2 ] || fail "tile set missing: launcher ended with $status, expected 2"
[ "$(cat "$scratch/out")" = "Failed to load a tile set, code 1" ] || fail "tile set missing: the game said: $(cat "$scratch/out")"
grep -qF "pagoda: no data/tiles0.pcx in $root$share; the installed game's pictures are missing; install Pagoda again" \
  "$scratch/err" || fail "tile set missing: the advice was: $(cat "$scratch/err")"
finish
