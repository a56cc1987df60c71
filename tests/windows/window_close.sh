# The Windows game under wine ends with status 0 on Escape and when its
# window is closed, as on the desktop (tests/process/window_close.sh).
. "$(dirname "$0")/../process/common.bash"
. "$(dirname "$0")/wine.bash"
needwinex
bash "$srcdir/tests/process/window_close.sh" "$pagoda" "$srcdir" "$bindir" || fail "ending the game under wine"
finish
