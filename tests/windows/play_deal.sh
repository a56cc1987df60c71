# The Windows game under wine played through a deal by clicks, as on the
# desktop (tests/process/play_deal.sh, with the same checks).
. "$(dirname "$0")/../process/common.bash"
. "$(dirname "$0")/wine.bash"
needwinex
mkdir -p "$bindir/windows"
bash "$srcdir/tests/process/play_deal.sh" "$pagoda" "$srcdir" "$bindir/windows" || fail "playing a deal under wine"
finish
