# The real game in scaled, resized and fullscreen windows on the screens of
# laptops and desktops, 1366 x 768 to 4K, each pixel checked against the
# game at its own size.
. "$(dirname "$0")/common.bash"
shots="$bindir/screenshots"
mkdir -p "$shots"
for screen in 1366x768 1920x1080 2560x1440 3840x2160; do
  echo "== screen $screen"
  xvfb-run -a -s "$(xserver "$screen")" \
    python3 "$srcdir/tests/process/scaledwindow.py" "$pagoda" "$(gamedir)" "$bindir/libfixedseed.so" "$shots" "$screen" ||
    fail "the game in scaled windows on a $screen screen"
done
finish
