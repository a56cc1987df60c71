# The game in a real X window ends with status 0 on Escape and when its
# window is closed.
. "$(dirname "$0")/common.bash"
needx

dir=$(gamedir)
startgame "$dir"
if [ -z "$window" ]; then
  fail "Escape: no window appeared"
else
  xdotool key Escape
fi
expectexit "$pid" 0 "Escape"

startgame "$dir"
if [ -z "$window" ]; then
  fail "close: no window appeared"
else
  "$bindir/xclose" "$window"
fi
expectexit "$pid" 0 "window closed"
finish
