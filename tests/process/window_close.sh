# The game in a real X window ends with status 0 on Escape and when its
# window is closed.
. "$(dirname "$0")/common.bash"
needx

dir=$(gamedir)
(cd "$dir" && exec "$pagoda") &
pid=$!
window=$(gamewindow)
if [ -z "$window" ]; then
  fail "Escape: no window appeared"
else
  xdotool windowfocus --sync "$window" key Escape
fi
expectexit "$pid" 0 "Escape"

(cd "$dir" && exec "$pagoda") &
pid=$!
window=$(gamewindow)
if [ -z "$window" ]; then
  fail "close: no window appeared"
else
  "$bindir/xclose" "$window"
fi
expectexit "$pid" 0 "window closed"
finish
