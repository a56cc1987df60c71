# The Debian package: made by cpack -G DEB in the build (the plain game's
# tree, configured with no layout, so the package makes its own), its control
# fields and files, lintian and AppStream on it, and the game started from
# the unpacked package in a real window.
. "$(dirname "$0")/common.bash"
for tool in dpkg-deb dpkg-shlibdeps lintian appstreamcli; do
  command -v "$tool" >/dev/null || { echo "no $tool: skipped"; exit 77; }
done
needx

version=$(sed -n 's/^project(pagoda VERSION \([0-9.]*\).*/\1/p' "$srcdir/CMakeLists.txt")
deb=$bindir/plaingame/pagoda_${version}_$(dpkg --print-architecture).deb
if [ ! -f "$deb" ]; then
  fail "the build made no $deb"
  finish
fi

# The control fields; the libraries found by dpkg-shlibdeps.
field() { dpkg-deb -f "$deb" "$1"; }
[ "$(field Package)" = pagoda ] || fail "Package: $(field Package)"
[ "$(field Version)" = "$version" ] || fail "Version: $(field Version), expected $version"
[ "$(field Section)" = games ] || fail "Section: $(field Section)"
[ -n "$(field Maintainer)" ] || fail "no Maintainer"
# The README names these two: a library more or less is news for it too.
names=$(field Depends | tr ',' '\n' | awk '{ print $1 }' | sort | tr '\n' ' ')
[ "$names" = "libc6 libsdl1.2debian " ] || fail "Depends: '$(field Depends)', not libc6 and libsdl1.2debian"
dpkg-deb -I "$deb" >"$scratch/info" || fail "dpkg-deb -I failed"
grep -q '^ Description: tile-matching solitaire$' "$scratch/info" || fail "no description: $(cat "$scratch/info")"

# Every file where Debian's games layout puts it, and nothing outside /usr.
dpkg-deb -c "$deb" | awk '{ print $1, $6 }' >"$scratch/contents"
want=(usr/games/pagoda usr/lib/games/pagoda/pagoda usr/share/applications/pagoda.desktop
      usr/share/man/man6/pagoda.6.gz usr/share/metainfo/org.example.pagoda.metainfo.xml
      usr/share/doc/pagoda/copyright usr/share/doc/pagoda/changelog.gz)
for f in "$srcdir"/data/*.pcx; do want+=("usr/share/games/pagoda/data/${f##*/}"); done
for f in "$srcdir"/data/layouts/*.layout; do want+=("usr/share/games/pagoda/data/layouts/${f##*/}"); done
for n in 48 64 128 256; do want+=("usr/share/icons/hicolor/${n}x$n/apps/pagoda.png"); done
for f in "${want[@]}"; do
  grep -q "^-.* \./$f$" "$scratch/contents" || fail "the package lacks /$f"
done
for f in usr/games/pagoda usr/lib/games/pagoda/pagoda; do
  grep -q "^-rwxr-xr-x \./$f$" "$scratch/contents" || fail "/$f is not an executable file"
done
grep -v ' \./usr/' "$scratch/contents" | grep -v ' \./$' >"$scratch/outside" &&
  fail "files outside /usr: $(cat "$scratch/outside")"

# lintian: no error or warning, and of its notes only the one explained here.
#   binary-has-unneeded-section: the C runtime's start files carry the
#     compiler's .comment note; CPack strips symbols, not sections.
lintian -I --pedantic "$deb" 2>/dev/null | grep -v -E '^[IP]: pagoda: binary-has-unneeded-section ' >"$scratch/lintian"
[ -s "$scratch/lintian" ] && fail "lintian: $(cat "$scratch/lintian")"

root=$scratch/root
dpkg-deb -x "$deb" "$root" || fail "dpkg-deb -x failed"
appstreamcli validate --no-net "$root/usr/share/metainfo/org.example.pagoda.metainfo.xml" >"$scratch/as" 2>&1 ||
  fail "appstreamcli validate: $(cat "$scratch/as")"
zcat "$root/usr/share/doc/pagoda/changelog.gz" | head -n 1 | grep -qF "pagoda ($version)" ||
  fail "the changelog's last entry is not version $version"
zcat "$root/usr/share/man/man6/pagoda.6.gz" | grep -qxF '.I /usr/share/games/pagoda/data' ||
  fail "the manual page does not name /usr/share/games/pagoda/data"

# Unpacked anywhere, the launcher runs the packaged game among its pictures.
launchedgame "$root/usr/games/pagoda" "$root/usr/lib/games/pagoda/pagoda" "$root/usr/share/games/pagoda" \
  "the unpacked package's launcher"
finish
